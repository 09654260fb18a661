// Edits of a range of waveform points, without any user interface. Each works in place on
// v[0 .. n-1] and leaves every value finite and within -8192..8191.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ops {

constexpr double HAUT = 8191.0;
constexpr double BAS = -8192.0;

// Within -8192..8191; NaN becomes 0.
double Limite(double v);

void Efface(double* v, int n);   // to 0
void Inverse(double* v, int n);
// Scales so that the widest excursion reaches its end of the range (8191 or -8192); all zero stays.
void Normalise(double* v, int n);
void RetireMoyenne(double* v, int n);
void Echelle(double* v, int n, double facteur);
// Circular: a positive shift moves the values towards higher points.
void Decale(double* v, int n, int decalage);
// Centred moving average over `largeur` points; near the ends, over the points of the range there are.
void Lisse(double* v, int n, int largeur);
// Uniform noise in -amplitude..+amplitude, from the generator seeded with `graine`.
void AjouteBruit(double* v, int n, double amplitude, uint32_t graine);
// Writes `valeurs` from point `at` on, clipped to the n points; returns the number written.
int Colle(double* v, int n, int at, const std::vector<double>& valeurs);

// One value per line, each as the shortest text that reads back to the same double.
std::string VersTexte(const double* v, int n);

// Values from text: one per line, or the first column of tab, semicolon or comma separated lines;
// a decimal comma is read when the comma cannot be the separator. Blank lines at the end are ignored.
struct Lecture {
    std::vector<double> valeurs;   // limited to the range
    int ligneErreur = 0;           // first line (from 1) that holds no number; 0 when all do
    std::string texteErreur;       // that line's first field
};
Lecture DepuisTexte(const std::string& texte);

}   // namespace ops
