// The playback settings of the current document (frequency, amplitude, offset): read from typed fields and
// checked against the current generator's model and a channel, in one place for the main window's playback
// bar and the store-send dialog.
#pragma once

// The fields of a panel that hold the three settings.
struct ChampsLecture {
    int freq, ampl, offset;
};

// The three fields read and checked for channel `canal` (0: CH1, 1: CH2); with `garde`, those accepted become
// the document's playback settings (a refused one stays as typed, marked, the reason on the status line). False
// when one is refused; the values accepted in *freq, *ampl, *offset.
bool LitLecture(int panel, const ChampsLecture& champs, int canal, double* freq, double* ampl, double* offset,
                bool garde = true);

// The main window's playback bar (princ::LECTURE..princ::LLIMITES): the document's settings shown (a field
// refused keeps what was typed), the limits of the channel chosen on the current generator's model.
void MontreBarreLecture();
// Once the main window is loaded: the bar follows the document's settings and the language.
void ConnecteBarreLecture();
int TraitBarreLecture(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
