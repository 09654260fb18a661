// Spectrum through one FFTW plan (real to complex, 16384 points) and the loop seam.
#include "core/frequences.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

struct Transformee {
    double* entree;
    fftw_complex* sortie;
    fftw_plan plan;
    Transformee() {
        entree = fftw_alloc_real(core::kPoints);
        sortie = fftw_alloc_complex(NB_RAIES);
        // Estimated, not measured: planning stays instant and leaves the arrays alone.
        plan = fftw_plan_dft_r2c_1d(core::kPoints, entree, sortie, FFTW_ESTIMATE);
    }
};

Transformee& Fft() {
    static Transformee t;
    return t;
}

}   // namespace

void CalculeSpectre(const double* buffer, double* db) {
    Transformee& f = Fft();
    std::memcpy(f.entree, buffer, core::kPoints * sizeof(double));
    fftw_execute(f.plan);
    const double plancher = std::pow(10.0, SPECTRE_PLANCHER / 20.0);
    for (int k = 0; k < NB_RAIES; ++k) {
        // One-sided: every harmonic but DC and the last counts twice.
        const double echelle = (k == 0 || k == NB_RAIES - 1 ? 1.0 : 2.0) / (core::kPoints * 8191.0);
        const double a = std::hypot(f.sortie[k][0], f.sortie[k][1]) * echelle;
        db[k] = 20.0 * std::log10(std::max(a, plancher));
    }
}

Joint MesureJoint(const double* buffer, int n) {
    if (n < 2) return {0.0, 0.0};
    const double saut = buffer[0] - buffer[n - 1];
    return {saut, std::fabs(saut) * 100.0 / PLEINE_ECHELLE};
}

void LisseJoint(double* buffer, int n, int points) {
    points = std::clamp(points, 0, n - 1);
    const double cible = buffer[0];
    for (int k = 0; k < points; ++k) {
        double& v = buffer[n - points + k];
        const double w = double(k + 1) / (points + 1);
        v = std::nearbyint(v + (cible - v) * w);
    }
}
