/*
 * Cuts a requested span to the points that exist before anything moves, then shifts points in
 * place and fills the gap, so the length stays n and whatever is pushed past the end is lost. The
 * fades and windows instead multiply each point by a gain that depends only on its index and the
 * settings. AjusteSortie goes over the points twice, because its single factor depends on the
 * extremes of the whole range. Inserted values and products pass through Limite, but points that
 * merely move do not, so they must already be within range.
 */
#include "core/operations_plage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/operations.h"

namespace ops {

namespace {

// nb cut so that `at` .. at+nb-1 lies within the n points; 0 when nothing does.
int Etendue(int n, int at, int nb) { return at < 0 || at >= n || nb <= 0 ? 0 : std::min(nb, n - at); }

}   // namespace

int InsereValeurs(double* v, int n, int at, const double* valeurs, int nb) {
    nb = Etendue(n, at, nb);
    if (nb == 0) return 0;                                       // `at` may be outside the points
    const std::vector<double> nouveaux(valeurs, valeurs + nb);   // they may be points of v itself
    // The destination overlaps the source from above, so copying starts at the end; going forward
    // would overwrite points not yet moved.
    std::copy_backward(v + at, v + n - nb, v + n);
    for (int i = 0; i < nb; ++i) v[at + i] = Limite(nouveaux[size_t(i)]);
    return nb;
}

int InsereConstante(double* v, int n, int at, int nb, double valeur) {
    nb = Etendue(n, at, nb);
    if (nb == 0) return 0;   // `at` may be outside the points
    std::copy_backward(v + at, v + n - nb, v + n);
    std::fill(v + at, v + at + nb, Limite(valeur));
    return nb;
}

int Supprime(double* v, int n, int first, int nb, double bourrage) {
    nb = Etendue(n, first, nb);
    if (nb == 0) return 0;
    // Here the points move down, so a forward copy is the right direction for the overlap.
    std::copy(v + first + nb, v + n, v + first);
    std::fill(v + n - nb, v + n, Limite(bourrage));
    return nb;
}

void FonduEntree(double* v, int n) {
    if (n < 2) return;
    for (int i = 0; i < n; ++i) v[i] = Limite(v[i] * double(i) / double(n - 1));
}

void FonduSortie(double* v, int n) {
    if (n < 2) return;
    for (int i = 0; i < n; ++i) v[i] = Limite(v[i] * double(n - 1 - i) / double(n - 1));
}

double Poids(Fenetre f, int i, int n, double alpha) {
    if (n < 2) return 1.0;
    constexpr double PI = std::numbers::pi;
    // from the nearer end: the two halves are the same numbers
    const double m = double(std::min(i, n - 1 - i)), d = double(n - 1);
    switch (f) {
    case Fenetre::Hann: return 0.5 - 0.5 * std::cos(2 * PI * m / d);
    case Fenetre::Hamming: return 0.54 - 0.46 * std::cos(2 * PI * m / d);
    case Fenetre::Blackman:
        // At the ends 0.42 - 0.5 + 0.08 can round to just below 0, which would flip the sign of
        // the point.
        return std::max(0.0, 0.42 - 0.5 * std::cos(2 * PI * m / d) + 0.08 * std::cos(4 * PI * m / d));
    case Fenetre::Tukey: {
        if (!(alpha > 0)) return 1.0;
        if (alpha >= 1) return Poids(Fenetre::Hann, i, n);
        // With n = 11 and alpha 0.5, d is 10 and pente is 2: points 0 to 2 from either end are
        // tapered, from 0 up to about 0.905, and the others keep weight 1.
        const double pente = std::floor(alpha * d / 2);   // last point of the taper
        return m > pente ? 1.0 : 0.5 * (1 + std::cos(PI * (-1 + 2 * m / (alpha * d))));
    }
    }
    return 1.0;
}

void AppliqueFenetre(double* v, int n, Fenetre f, double alpha) {
    for (int i = 0; i < n; ++i) v[i] = Limite(v[i] * Poids(f, i, n, alpha));
}

bool AjusteSortie(double* v, int n, int bas, int haut) {
    if (bas > 0 || haut < 0) return false;
    double min = 0.0, max = 0.0;
    for (int i = 0; i < n; ++i) {
        min = std::min(min, v[i]);   // NaN left out
        max = std::max(max, v[i]);
    }
    double k = 1.0;
    // Compared after truncation, so 100.7 is within a limit of 100. With limits -100..100 and
    // extremes -400 and 200, the factors are 0.25 and 0.5, and the smaller brings both sides in.
    if (std::trunc(max) > haut) k = std::min(k, haut / max);
    if (std::trunc(min) < bas) k = std::min(k, bas / min);
    if (k == 1.0) return true;
    for (int i = 0; i < n; ++i) v[i] = Limite(v[i] * k);
    return true;
}

}   // namespace ops
