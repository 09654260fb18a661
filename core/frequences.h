// Magnitude spectrum of the looped waveform (FFTW) and the loop seam, without user interface.
#pragma once

#include "core/waveform.h"

constexpr int NB_RAIES = core::kPoints / 2 + 1;   // harmonics 0 (DC) .. 8192
constexpr double SPECTRE_PLANCHER = -200.0;       // dB shown for a harmonic that is exactly zero
constexpr double PLEINE_ECHELLE = 16383.0;        // codes from -8192 to 8191

// Amplitude of each harmonic of the 16384 points played in a loop, in dB of full scale: a sine
// of amplitude 8191 at 0 dB. The transform is planned once and reused.
void CalculeSpectre(const double* buffer, double* db);

// The step the generator plays where the loop joins itself: first point minus last point.
struct Joint {
    double saut;       // codes
    double pourcent;   // |saut| in % of full scale
};
Joint MesureJoint(const double* buffer, int n);

// Cross-fades the last `points` points of buffer[0 .. n-1] toward the first point's value: point
// n-points+k moves (k+1)/(points+1) of the way, rounded to a code. The step shrinks by points+1.
void LisseJoint(double* buffer, int n, int points);
