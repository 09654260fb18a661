// The units of the view: codes against point numbers (as the points are kept), or volts against seconds at
// the document's playback settings, through core::Waveform's conversions. Only the axes, the read-outs and
// what is typed convert: the points stay codes.
#pragma once

#include <string>

#include "core/document.h"

// Volts / seconds chosen (View > Units): remembered in zempra-fenetre.ini, read once; codes / points by default.
bool VueEnVolts();
void ChoisitVueEnVolts(bool volts);

// Seconds and volts with an engineering prefix and the language's decimal mark, `chiffres` significant digits.
std::string TexteSecondes(double secondes, int chiffres = 4);
std::string TexteVolts(double volts, int chiffres = 4);

// Read-outs: "X = 123" or "7.507 µs" for a point number (fractional allowed); "Y = 41" or "2.503 mV" for a value,
// the code the generator would hold for it (in volts / seconds the unit tells the axis, and the text fits).
std::string LectureX(double point, const core::Playback& p, bool volts);
std::string LectureY(double valeur, const core::Playback& p, bool volts);

// A point table row in volts: "  123 :  7.50732 µs :  2.50275 mV".
std::string LigneTableauVolts(int point, double valeur, const core::Playback& p);

// A value typed in volts ("2.5m", "500 mV", "-0.25") to the nearest code at the playback amplitude and offset.
// False, and the reason in the current language, when it is no voltage or lies beyond the codes.
bool CodeDeVolts(const std::string& texte, const core::Playback& p, int* code, std::string* raison);
