// Editor internals shared by its modules: value limits and read-out formats.
#pragma once

#include <string>

#include "core/document.h"
#include "core/waveform.h"
#include "shell/panels.h"

constexpr double VAL_MAX = 8191.0;
constexpr double VAL_MIN = -8192.0;

// "<prefix>%f[p0]": rounded, no decimals, never "-0".
std::string TexteArrondi(const char* prefix, double value);
// "<prefix>%i"
std::string TexteEntier(const char* prefix, int value);

// Volts into codes at the playback amplitude and offset: an output level goes through the offset, a
// change of level (a model's amplitude, what is added or subtracted) does not.
inline double CodesDeVolts(const core::Playback& lecture, double volts, bool niveau) {
    return core::Waveform::fromVolts(volts, lecture.amplitude, niveau ? lecture.offset : 0.0);
}

// The workspace's current document is `d`: the main window's views show it, and follow its signals.
bool EstCourant(const core::WaveformDocument& d);
// The band, the bottom strip and the measuring markers from the document's selection and markers.
void VueSelection(core::WaveformDocument& doc);

// The document's signals to the Undo and Redo items and the title; to the selection band, the
// measuring markers and the bottom strip. Made once by the document's presenter.
void ConnecteHistorique(core::WaveformDocument& doc);
void ConnecteSelection(core::WaveformDocument& doc);

// The output's limit (± volts) that clipping is measured against: that of the current generator's
// channel chosen for the store send (both: CH2's, the lower), or CH1's when no generator is open;
// `quelle`, when given, says which.
struct LimiteCanal;   // editor/editeur.h
double LimiteSortie(LimiteCanal* quelle = nullptr);

// Places a panel beside the main window when the screen has room, else under its graph.
void PlaceACote(int panel);

// The presenter a handler was given; null when its control or item was given none.
class Editeur;
inline Editeur* EditeurDe(void* callbackData) { return static_cast<Editeur*>(callbackData); }
