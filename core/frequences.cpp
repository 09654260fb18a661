// Spectrum through one FFTW plan (real to complex, 16384 points) and the loop seam.
#include "core/frequences.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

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

MesuresSpectre MesureSpectre(const double* db) {
    constexpr int DERNIERE = NB_RAIES - 1;   // 8192
    constexpr double INDEFINI = std::numeric_limits<double>::quiet_NaN();
    MesuresSpectre m;
    const int f = int(std::max_element(db + 1, db + NB_RAIES) - db);
    if (db[f] <= SPECTRE_PLANCHER) {
        m.niveau = m.thd = m.thdPourcent = m.snr = m.sfdr = INDEFINI;
        return m;
    }
    m.fondamentale = f;
    m.niveau = db[f];
    // powers relative to full scale; the lines taken out of the noise: DC, the fundamental, harmonics
    std::vector<char> compte(NB_RAIES, 0);
    compte[0] = compte[size_t(f)] = 1;
    double harmoniques = 0.0;
    for (int h = 2; h <= 10; ++h) {
        int r = int((int64_t(h) * f) % core::kPoints);
        if (r > DERNIERE) r = core::kPoints - r;
        if (compte[size_t(r)]) continue;
        compte[size_t(r)] = 1;
        harmoniques += std::pow(10.0, db[r] / 10.0);
        ++m.harmoniques;
    }
    double bruit = 0.0, autre = SPECTRE_PLANCHER;
    for (int k = 1; k < NB_RAIES; ++k) {
        if (k != f) autre = std::max(autre, db[k]);
        if (!compte[size_t(k)]) bruit += std::pow(10.0, db[k] / 10.0);
    }
    const double fondamentale = std::pow(10.0, m.niveau / 10.0);
    m.thd = m.harmoniques ? 10.0 * std::log10(harmoniques / fondamentale) : INDEFINI;
    m.thdPourcent = m.harmoniques ? 100.0 * std::sqrt(harmoniques / fondamentale) : INDEFINI;
    m.snr = 10.0 * std::log10(fondamentale / bruit);
    m.sfdr = m.niveau - autre;
    return m;
}

double FacteurCrete(const double* v, int n) {
    double crete = 0.0, carres = 0.0;
    for (int i = 0; i < n; ++i) {
        crete = std::max(crete, std::fabs(v[i]));
        carres += v[i] * v[i];
    }
    return crete > 0.0 ? crete / std::sqrt(carres / n) : std::numeric_limits<double>::quiet_NaN();
}

namespace {

constexpr int FENETRE_PENTE = 16;   // points a slope is measured over

// Points a slope is measured over in a loop of n points: a quarter of it at most.
int Fenetre(int n) { return std::clamp((n - 1) / 4, 1, FENETRE_PENTE); }

// Mean slope over the w points that end at `fin` (fin - w >= 0).
double PenteJusqua(const double* v, int fin, int w) { return (v[fin] - v[fin - w]) / w; }

}   // namespace

Joint MesureJoint(const double* buffer, int n) {
    if (n < 2) return {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, false};
    Joint j{};
    j.saut = buffer[0] - buffer[n - 1];
    j.pourcent = std::fabs(j.saut) * 100.0 / PLEINE_ECHELLE;
    if (n < 3) return j;
    const int w = Fenetre(n);
    j.penteAvant = PenteJusqua(buffer, n - 1, w);
    j.penteApres = PenteJusqua(buffer, w, w);
    j.coude = std::fabs(j.penteApres - j.penteAvant);
    for (int i = w; i + w < n; ++i)
        j.coudeInterieur =
            std::max(j.coudeInterieur, std::fabs(PenteJusqua(buffer, i + w, w) - PenteJusqua(buffer, i, w)));
    // Codes are whole: rounding alone moves a slope by up to 1/w, a change of slope by 2/w.
    const double bruit = 4.0 / w;
    j.penteRompue = j.coude > bruit && j.coude > 2.0 * j.coudeInterieur;
    return j;
}

int VerdictJoint(const Joint& j, double seuil) {
    if (j.pourcent > seuil) return 1;
    return j.penteRompue ? 2 : 0;
}

void LisseJoint(double* buffer, int n, int points) {
    points = std::clamp(points, 0, n - 1);
    if (points == 0) return;
    const int a = n - 1 - points;   // the last point kept
    const int w = Fenetre(n);
    const double p0 = buffer[0];
    // The slope the loop leaves with, from the second point on: a glitch on the first point (often
    // what made the seam) would bend the whole curve.
    const double mb = w + 1 < n ? PenteJusqua(buffer, w + 1, w) : PenteJusqua(buffer, w, w);
    const double ma = a > 0 ? PenteJusqua(buffer, a, std::min(w, a)) : mb;
    // The last points lie on that slope's line, drawn back from the first point, so the slopes match
    // over the points they are measured on; a cubic joins the last point kept to that line.
    const int droite = std::min(w, points / 2);
    const int b = n - droite;
    const double pa = buffer[a], pb = p0 - droite * mb;
    const double l = b - a;
    for (int i = a + 1; i < n; ++i) {
        double v = p0 - (n - i) * mb;
        if (i < b) {
            const double t = (i - a) / l, t2 = t * t, t3 = t2 * t;
            v = (2 * t3 - 3 * t2 + 1) * pa + (t3 - 2 * t2 + t) * l * ma + (3 * t2 - 2 * t3) * pb + (t3 - t2) * l * mb;
        }
        buffer[i] = std::clamp(std::nearbyint(v), core::kCodeMin, core::kCodeMax) + 0.0;   // no -0
    }
}
