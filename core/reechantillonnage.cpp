/*
 * Turns w samples, treated as one period of a repeating signal, into N points, point k being read
 * at source position k * w / N. Reechantillonne is the entry: it leaves Choix entirely to
 * ReechantillonneTrc, while the other two methods interpolate into `out` and are then rounded and
 * clamped there. The sinc method first builds a kernel table, then divides the points among
 * threads that only read the table and samples and write separate stretches of `out`. The caller
 * provides room for N values in `out`.
 */
#include "core/reechantillonnage.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <system_error>
#include <thread>
#include <vector>

#include "core/trc_codec.h"
#include "core/waveform.h"

namespace core {

namespace {

constexpr int64_t N = kPoints;
constexpr double PI = std::numbers::pi;

// Table entries per lobe of the sinc: the kernel is read between two of them.
constexpr double kEntreesParLobe = 1024.0;
// Below this many products (points times taps) one core does the work.
constexpr int64_t kTravailParCoeur = int64_t(1) << 22;

// A sinc with cutoff b, shaped by a Blackman window that falls to 0 at demiLargeur, so cutting it
// off there leaves no step.
double Noyau(double t, double b, double demiLargeur) {
    if (std::fabs(t) >= demiLargeur) return 0.0;
    const double u = t / demiLargeur;
    const double fenetre = 0.42 + 0.5 * std::cos(PI * u) + 0.08 * std::cos(2.0 * PI * u);
    const double x = PI * b * t;
    return b * (x == 0.0 ? 1.0 : std::sin(x) / x) * fenetre;
}

// The kernel at each tap for each of `phases` + 1 fractional positions: row p holds h(m - p / phases)
// for m = 1 - demi .. demi, and somme[p] its sum.
struct Table {
    int64_t demi = 0, prises = 0;
    // There is one row more than there are phases, so that row p + 1 exists even for the last
    // phase.
    int64_t phases = 1;
    std::vector<double> h, somme;
    const double* ligne(int64_t p) const { return h.data() + p * prises; }
};

Table FaitTable(int64_t w) {
    Table t;
    // When w exceeds N, the cutoff drops so that frequencies the N points cannot carry are
    // filtered out, and the kernel widens to match. For w = 2N, b is 0.5, the reach doubles and
    // 512 phases are enough for the smoother curve.
    const double b = std::min(1.0, double(N) / double(w));
    const double demiLargeur = kLobesSinc / b;
    t.demi = int64_t(std::ceil(demiLargeur));
    t.prises = 2 * t.demi;
    t.phases = std::max<int64_t>(1, int64_t(std::ceil(kEntreesParLobe * b)));
    t.h.resize(size_t((t.phases + 1) * t.prises));
    t.somme.assign(size_t(t.phases + 1), 0.0);
    for (int64_t p = 0; p <= t.phases; ++p) {
        double* l = t.h.data() + p * t.prises;
        const double f = double(p) / double(t.phases);
        for (int64_t i = 0; i < t.prises; ++i) {
            l[i] = Noyau(double(i + 1 - t.demi) - f, b, demiLargeur);
            t.somme[size_t(p)] += l[i];
        }
    }
    return t;
}

// Sums of x[i] * p0[i] and x[i] * p1[i], four lanes at a time.
void Produits(const int32_t* x, const double* p0, const double* p1, int64_t n, double* s0, double* s1) {
    // Four separate sums let the compiler use vector instructions without reordering
    // floating-point additions, which it may not do by itself.
    double a0[4] = {}, a1[4] = {};
    int64_t i = 0;
    for (; i + 4 <= n; i += 4)
        for (int l = 0; l < 4; ++l) {
            const double v = double(x[i + l]);
            a0[l] += v * p0[i + l];
            a1[l] += v * p1[i + l];
        }
    for (; i < n; ++i) {
        a0[0] += double(x[i]) * p0[i];
        a1[0] += double(x[i]) * p1[i];
    }
    *s0 = (a0[0] + a0[1]) + (a0[2] + a0[3]);
    *s1 = (a1[0] + a1[1]) + (a1[2] + a1[3]);
}

void PointsSinc(const int32_t* a, int64_t w, const Table& t, int64_t debut, int64_t fin, double* out) {
    std::vector<int32_t> autour;   // the taps of a point whose reach passes an end of the interval
    for (int64_t k = debut; k < fin; ++k) {
        const int64_t num = k * w;
        // The position is split in integers, so no rounding error builds up along the points: j is
        // the sample before the point, reste / N the fraction after it.
        const int64_t j = num / N, reste = num % N;
        // Since reste is below N, p is at most phases - 1. The fraction equals (p + rho) / phases:
        // halfway between samples with 1024 phases, p is 512 and rho is 0.
        const int64_t p = reste * t.phases / N;
        const double rho = double(reste * t.phases - p * N) / double(N);
        const int64_t premier = j + 1 - t.demi;
        const bool dedans = premier >= 0 && premier + t.prises <= w;
        if (!dedans) {
            autour.resize(size_t(t.prises));
            // Wraps round the period. The second remainder is for indices before the start: with w
            // = 10, -3 becomes 7. An interval shorter than the kernel may wrap several times.
            for (int64_t i = 0; i < t.prises; ++i) autour[size_t(i)] = a[((premier + i) % w + w) % w];
        }
        const int32_t* x = dedans ? a + premier : autour.data();
        double s0 = 0, s1 = 0;
        Produits(x, t.ligne(p), t.ligne(p + 1), t.prises, &s0, &s1);
        // Dividing by the interpolated sum of the weights makes them add up to 1, so a constant
        // signal keeps its level.
        const double g = (1.0 - rho) * t.somme[size_t(p)] + rho * t.somme[size_t(p + 1)];
        out[k] = ((1.0 - rho) * s0 + rho * s1) / g;
    }
}

}   // namespace

void InterpoleLineaire(const int32_t* a, int64_t w, double* out) {
    for (int64_t k = 0; k < N; ++k) {
        const int64_t num = k * w;
        const int64_t j = num / N;
        const double f = double(num % N) / double(N);
        // After the last sample the line runs back to the first one, closing the period.
        const double suivant = double(a[j + 1 < w ? j + 1 : 0]);
        out[k] = double(a[j]) + f * (suivant - double(a[j]));
    }
}

void InterpoleSinc(const int32_t* a, int64_t w, double* out) {
    const Table t = FaitTable(w);
    const int64_t travail = N * t.prises;
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1.
    const int64_t coeurs = std::clamp<int64_t>(std::thread::hardware_concurrency(), 1, 8);
    const int64_t parts = std::min(coeurs, std::max<int64_t>(1, travail / kTravailParCoeur));
    std::vector<std::thread> aides;
    int64_t i = 1;
    try {
        // Part 0 is left to the calling thread. Neighbouring parts share the same boundary
        // expression, so no point is skipped or done twice.
        for (; i < parts; ++i)
            aides.emplace_back(PointsSinc, a, w, std::cref(t), N * i / parts, N * (i + 1) / parts, out);
    } catch (const std::system_error&) {   // no thread to be had: the rest here
        // i is still the part whose thread failed to start, so this covers from there to the end
        // without touching the parts already running.
        PointsSinc(a, w, t, N * i / parts, N, out);
    }
    PointsSinc(a, w, t, 0, N / parts, out);
    // The helpers hold a reference to the local table, so they must finish before it is destroyed.
    for (std::thread& h : aides) h.join();
}

bool LitReechantillonnage(std::string_view nom, Reechantillonnage* m) {
    // The index in the name table becomes the enum value, so both must keep the same order. *m is
    // unchanged when no name matches.
    for (size_t k = 0; k < std::size(kNomsReechantillonnage); ++k)
        if (nom == kNomsReechantillonnage[k]) {
            *m = Reechantillonnage(k);
            return true;
        }
    return false;
}

Reechantillonnage ReechantillonnageDefaut(std::string_view chemin) {
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name. Dots in directory names
    // are left out this way.
    const std::string_view nom = chemin.substr(chemin.find_last_of('/') + 1);
    const size_t point = nom.find_last_of('.');
    const std::string_view ext = point == std::string_view::npos ? std::string_view() : nom.substr(point + 1);
    // The length is tested first because std::equal reads as many characters of "trc" as ext has.
    // Only ASCII capitals are folded, whatever the locale.
    const bool trc = ext.size() == 3 && std::equal(ext.begin(), ext.end(), "trc", [](char a, char b) {
                         return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b;
                     });
    return trc ? Reechantillonnage::Choix : Reechantillonnage::Lineaire;
}

void Reechantillonne(const int32_t* samples, int64_t s, int64_t w, Reechantillonnage methode, double* out) {
    if (w < 1) {
        std::fill(out, out + N, 0.0);
        return;
    }
    switch (methode) {
    case Reechantillonnage::Choix: ReechantillonneTrc(samples, s, w, out); return;
    case Reechantillonnage::Lineaire: InterpoleLineaire(samples + s, w, out); break;
    case Reechantillonnage::Sinc: InterpoleSinc(samples + s, w, out); break;
    }
    // Clamping is needed because the sinc can overshoot the samples around a jump. nearbyint
    // follows the current rounding mode, by default ties to even, so 2.5 becomes 2.
    for (int64_t k = 0; k < N; ++k) out[k] = std::clamp(std::nearbyint(out[k]), kCodeMin, kCodeMax);
}

}   // namespace core
