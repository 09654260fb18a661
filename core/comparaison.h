// A waveform against a reference, point by point: the largest and the RMS difference, and the
// reference's points brought to the scale of the waveform it is shown with.
#pragma once

#include "core/document.h"

namespace core {

// How `a` differs from `b`, in the unit both are in.
struct Ecart {
    double max = 0.0;   // largest |a - b|
    int point = -1;     // the first point where it is reached; -1 without points
    double rms = 0.0;   // root mean square of a - b
    bool operator==(const Ecart&) const = default;
};

// Over n points; a point where a - b is not a number counts as no difference.
Ecart Ecarte(const double* a, const double* b, int n);

// Codes as a percentage of the codes' full scale (kCodeMin to kCodeMax: 16383 codes).
double PourcentPleineEchelle(double codes);

// `n` values played at `de`, as the values that give the same volts played at `vers` (not limited:
// a reference beyond the view's codes stays beyond them).
void CodesALaLecture(const double* source, int n, const Playback& de, const Playback& vers, double* sortie);

// `n` values as the volts they give played at `lecture`.
void EnVolts(const double* source, int n, const Playback& lecture, double* sortie);

}   // namespace core
