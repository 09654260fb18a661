// Magnitude spectrum of the looped waveform (FFTW) and the loop seam, without user interface.
#pragma once

#include "core/waveform.h"

constexpr int NB_RAIES = core::kPoints / 2 + 1;   // harmonics 0 (DC) .. 8192
constexpr double SPECTRE_PLANCHER = -200.0;       // dB shown for a harmonic that is exactly zero
constexpr double PLEINE_ECHELLE = 16383.0;        // codes from -8192 to 8191

// Amplitude of each harmonic of the 16384 points played in a loop, in dB of full scale: a sine
// of amplitude 8191 at 0 dB. The transform is planned once and reused.
void CalculeSpectre(const double* buffer, double* db);

// Measurements of such a spectrum (`db` as CalculeSpectre gives it). The fundamental is the strongest
// line but DC; its harmonics 2 to 10 are the lines at 2..10 times its number, folded back below 8192
// as the sampled output folds them (one that lands on DC, on the fundamental or on a harmonic
// already counted is not counted again).
struct MesuresSpectre {
    int fondamentale = 0;       // its line, 1..8192; 0 when every line but DC is at the floor
    double niveau = 0.0;        // its level, dB of full scale
    int harmoniques = 0;        // lines counted as harmonics
    double thd = 0.0;           // dB: the harmonics' power against the fundamental's
    double thdPourcent = 0.0;   // the same as an amplitude ratio, in %
    double snr = 0.0;           // dB: the fundamental against every other line but DC and the harmonics
    double sfdr = 0.0;          // dB: the fundamental above the strongest other line but DC
};
// With no fundamental every measurement is NaN; with no harmonic below 8192 the distortion is NaN.
MesuresSpectre MesureSpectre(const double* db);
// Peak magnitude over root mean square of v[0 .. n-1] (1 for a level, about 1.414 for a sine); NaN
// when every value is 0 or n < 1.
double FacteurCrete(const double* v, int n);

// The loop seam: where the last point runs into the first. The step is the jump the generator plays
// there; the slopes on either side are measured over a few points (rounding to codes averages out).
// The slope breaks when it turns at the seam more sharply than anywhere inside the loop: a
// half-cycle sine (its slope reverses) breaks, a triangle whose corner falls on the seam does not.
struct Joint {
    double saut;             // codes: first point minus last point
    double pourcent;         // |saut| in % of full scale
    double penteAvant;       // codes per point, over the last points
    double penteApres;       // over the first points
    double coude;            // |penteApres - penteAvant|
    double coudeInterieur;   // the largest change of slope inside the loop, measured alike
    bool penteRompue;
};
Joint MesureJoint(const double* buffer, int n);
// The seam's verdict for a step threshold in % of full scale: 0 continuous, 1 the loop jumps,
// 2 the slope breaks (no jump above the threshold).
int VerdictJoint(const Joint& j, double seuil);

// Rewrites the last `points` points of buffer[0 .. n-1] so that the loop runs on without a step or
// a corner: the last few lie on the line the loop leaves the first point on, drawn back from it;
// before them a cubic leaves the last point kept with its slope and meets that line. Rounded to
// codes, limited to the range.
void LisseJoint(double* buffer, int n, int points);
