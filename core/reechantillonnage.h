// An interval of w samples brought to the kPoints points of a waveform. The interval is one period
// of the looping output: point k sits at position k * w / kPoints of it, and what lies past its end
// is its start again.
#pragma once

#include <cstdint>
#include <string_view>

namespace core {

enum class Reechantillonnage {
    Choix,      // the .trc rule: each point takes one sample (ReechantillonneTrc)
    Lineaire,   // between the two samples around the position
    Sinc,       // band-limited: windowed sinc, cut at the slower rate's Nyquist frequency
};

// The methods' names on the command line, in the enum's order: "pick", "linear", "sinc".
constexpr std::string_view kNomsReechantillonnage[] = {"pick", "linear", "sinc"};
// The method named `nom`; false, `m` untouched, for any other name.
bool LitReechantillonnage(std::string_view nom, Reechantillonnage* m);

// The method a file is brought to kPoints with unless the user picks another, in the window and on the
// command line alike: the .trc rule for an oscilloscope .trc trace (its extension, in any case), linear for
// any other import, so that a short capture is not stair-stepped.
Reechantillonnage ReechantillonnageDefaut(std::string_view chemin);

// Zero crossings of the sinc on each side, and the window: Blackman.
constexpr int kLobesSinc = 16;

// Fills out[0 .. kPoints-1] from samples[s .. s+w-1] (w >= 2). Linear and band-limited values are
// rounded to the nearest code (ties to even) and limited to -8192..8191; the .trc rule gives the
// samples as they are. No samples (w < 1): every point 0.
void Reechantillonne(const int32_t* samples, int64_t s, int64_t w, Reechantillonnage methode, double* out);

// The linear and band-limited values before rounding, for a[0 .. w-1].
void InterpoleLineaire(const int32_t* a, int64_t w, double* out);
// Each point: sum of a[j mod w] * h(j - x) / sum of h(j - x) over the integers j, x the point's
// position, h(t) = b sinc(b t) blackman(t b / kLobesSinc), b = min(1, kPoints / w). The kernel is
// read from a table (linear between entries, about 1/1000 of a lobe apart); the work is shared
// among the cores when w is large.
void InterpoleSinc(const int32_t* a, int64_t w, double* out);

}   // namespace core
