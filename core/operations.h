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

void Efface(double* v, int n);     // to 0
void Inverse(double* v, int n);    // negates the values: v[i] = -v[i]
void Retourne(double* v, int n);   // reverses time: v[i] = v[n-1-i]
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

// Values from text, read as a text file is imported (one rule for both): separator, decimal mark
// and header lines found alike, and the same column chosen (the first numeric column that does not
// rise steadily like an index or a time; ZEMPRA's own export: its code column). One value is enough.
struct Lecture {
    std::vector<double> valeurs;   // limited to the range
    int ligneErreur = 0;           // first line (from 1) whose field is no number; 0 when all are
    std::string texteErreur;       // that field (that line when the field is missing)
    int colonne = 0;               // the column read, from 0
    int colonnes = 0;              // columns found
    int lignesEntete = 0;          // leading lines skipped (headers, comments)
};
Lecture DepuisTexte(const std::string& texte);

}   // namespace ops
