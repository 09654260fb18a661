// Edits of a range that move points along or shape their level: a span inserted or deleted, fades,
// windows. No user interface; each works in place on v[0 .. n-1] and keeps every value within
// -8192..8191.
#pragma once

namespace ops {

// Inserts `nb` points at `at`: the points from `at` on move `nb` further and those pushed past n-1
// are lost. The new points take valeurs[0 .. nb-1] (limited; they may be points of v, as when a
// span is doubled), or `valeur` for each. Returns how many were inserted: nb cut to n - at, 0 when `at` is outside
// 0..n-1 or nb is not above 0.
int InsereValeurs(double* v, int n, int at, const double* valeurs, int nb);
int InsereConstante(double* v, int n, int at, int nb, double valeur);
// Deletes points first .. first+nb-1: the points after them move back and the last points take
// `bourrage` (limited). Returns how many were deleted (cut likewise).
int Supprime(double* v, int n, int first, int nb, double bourrage);

// The gain rises in a straight line from 0 at the first point to 1 at the last (in), or falls from
// 1 to 0 (out). Fewer than 2 points: unchanged.
void FonduEntree(double* v, int n);
void FonduSortie(double* v, int n);

// Windows over the n points, symmetric: point i and point n-1-i are weighted alike, the middle
// (or the two middle points' neighbourhood) near 1, Hann and Blackman 0 at both ends, Hamming 0.08.
// Tukey: flat but for a fraction `alpha` of the points (0: flat; 1: Hann) tapered as Hann is.
enum class Fenetre { Hann, Hamming, Blackman, Tukey };
// The weight of point i of n (1 for a single point).
double Poids(Fenetre f, int i, int n, double alpha = 0.5);
// Multiplies each point by its weight.
void AppliqueFenetre(double* v, int n, Fenetre f, double alpha = 0.5);

// Fit to output: the values scaled toward 0 by the one factor that brings each within bas..haut (as
// the generator keeps a value: truncated toward zero), the others unchanged; nothing changes when all
// are already within. False, nothing changed, when bas..haut does not hold 0 (no factor brings them in).
bool AjusteSortie(double* v, int n, int bas, int haut);

}   // namespace ops
