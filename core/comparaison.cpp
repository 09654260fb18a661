/*
 * Measures the gap between two arrays of points, and rescales values from one playback setting to
 * another by way of volts.
 */
#include "core/comparaison.h"

#include <cmath>

namespace core {

Ecart Ecarte(const double* a, const double* b, int n) {
    Ecart e;
    if (n <= 0) return e;
    double somme = 0.0;
    // Identical arrays therefore give point 0, not -1.
    e.point = 0;
    for (int i = 0; i < n; ++i) {
        const double d = a[i] - b[i];
        // Infinite differences are skipped too, but still count in `n`: 3, NaN, 4 give sqrt(25 /
        // 3), about 2.89.
        if (!std::isfinite(d)) continue;
        somme += d * d;
        if (std::abs(d) > e.max) {
            e.max = std::abs(d);
            e.point = i;
        }
    }
    e.rms = std::sqrt(somme / n);
    return e;
}

double PourcentPleineEchelle(double codes) { return 100.0 * codes / (kCodeMax - kCodeMin); }

void CodesALaLecture(const double* source, int n, const Playback& de, const Playback& vers, double* sortie) {
    for (int i = 0; i < n; ++i)
        sortie[i] =
            Waveform::fromVolts(Waveform::volts(source[i], de.amplitude, de.offset), vers.amplitude, vers.offset);
}

void EnVolts(const double* source, int n, const Playback& lecture, double* sortie) {
    for (int i = 0; i < n; ++i) sortie[i] = Waveform::volts(source[i], lecture.amplitude, lecture.offset);
}

}   // namespace core
