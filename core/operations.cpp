// Edits of a range of waveform points, clipboard text.
#include "core/operations.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>

#include "core/import_codec.h"

namespace ops {

double Limite(double v) {
    // NaN is the only value unequal to itself. It has to be caught here because std::clamp would
    // pass it through.
    if (v != v) return 0.0;
    return std::clamp(v, BAS, HAUT);
}

void Efface(double* v, int n) { std::fill(v, v + std::max(n, 0), 0.0); }

void Inverse(double* v, int n) {
    // The range is not symmetric, so -8192 becomes 8192 and is then held at 8191.
    for (int i = 0; i < n; ++i) v[i] = Limite(-v[i]);
}

void Retourne(double* v, int n) {
    if (n <= 0) return;
    std::reverse(v, v + n);
    for (int i = 0; i < n; ++i) v[i] = Limite(v[i]);
}

void Normalise(double* v, int n) {
    double haut = 0.0, bas = 0.0;
    for (int i = 0; i < n; ++i) {
        const double x = Limite(v[i]);
        haut = std::max(haut, x);
        bas = std::min(bas, x);
    }
    if (haut == 0.0 && bas == 0.0) return;
    // Each side has its own limit, and the smaller factor wins so that neither side is clipped.
    // For 4000 and -8000 the factors are about 2.048 and 1.024; 1.024 gives 4096 and -8192.
    double f = haut > 0.0 ? HAUT / haut : BAS / bas;
    if (haut > 0.0 && bas < 0.0) f = std::min(f, BAS / bas);
    for (int i = 0; i < n; ++i) v[i] = Limite(Limite(v[i]) * f);
}

void RetireMoyenne(double* v, int n) {
    if (n <= 0) return;
    double somme = 0.0;
    for (int i = 0; i < n; ++i) somme += Limite(v[i]);
    const double moyenne = somme / n;
    for (int i = 0; i < n; ++i) v[i] = Limite(Limite(v[i]) - moyenne);
}

void Echelle(double* v, int n, double facteur) {
    for (int i = 0; i < n; ++i) {
        const double x = Limite(v[i]);
        v[i] = x == 0.0 ? 0.0 : Limite(x * facteur);   // 0 x inf is no NaN here
    }
}

void Decale(double* v, int n, int decalage) {
    if (n <= 1) return;
    int d = decalage % n;
    // The remainder keeps the sign of the shift. With n = 10, a shift of -3 becomes 7, so the
    // rotation brings v[3] to the front.
    if (d < 0) d += n;
    std::rotate(v, v + (n - d), v + n);
    for (int i = 0; i < n; ++i) v[i] = Limite(v[i]);
}

void Lisse(double* v, int n, int largeur) {
    if (n <= 0) return;
    largeur = std::clamp(largeur, 1, n);
    // An even width has no middle point, so the extra one is taken after: width 4 covers one point
    // before and two after.
    const int avant = (largeur - 1) / 2, apres = largeur - 1 - avant;
    std::vector<double> cumul(size_t(n) + 1, 0.0);
    // Running sums make each average one subtraction whatever the width. They also hold the
    // original values, so v can be overwritten in the next loop.
    for (int i = 0; i < n; ++i) cumul[i + 1] = cumul[i] + Limite(v[i]);
    for (int i = 0; i < n; ++i) {
        const int a = std::max(0, i - avant), b = std::min(n - 1, i + apres);
        v[i] = Limite((cumul[b + 1] - cumul[a]) / (b - a + 1));
    }
}

void AjouteBruit(double* v, int n, double amplitude, uint32_t graine) {
    // Written as a negation so that a NaN amplitude also means no noise.
    if (!(amplitude > 0.0)) {
        for (int i = 0; i < n; ++i) v[i] = Limite(v[i]);
        return;
    }
    // A span of 16383 already reaches from one end of the range to the other, and the cap keeps an
    // infinite amplitude out of the distribution.
    amplitude = std::min(amplitude, HAUT - BAS);
    std::mt19937 gen(graine);
    std::uniform_real_distribution<double> bruit(-amplitude, amplitude);
    for (int i = 0; i < n; ++i) v[i] = Limite(Limite(v[i]) + bruit(gen));
}

int Colle(double* v, int n, int at, const std::vector<double>& valeurs) {
    if (at < 0 || at >= n) return 0;
    const int k = std::min(n - at, int(valeurs.size()));
    for (int i = 0; i < k; ++i) v[at + i] = Limite(valeurs[size_t(i)]);
    return k;
}

std::string VersTexte(const double* v, int n) {
    std::string t;
    t.reserve(size_t(std::max(n, 0)) * 6);
    char b[32];
    for (int i = 0; i < n; ++i) {
        const double x = v[i] == 0.0 ? 0.0 : v[i];   // no "-0"
        // The shortest form of a double fits in 32 characters, so the result's error code needs no
        // test.
        auto r = std::to_chars(b, b + sizeof b, x);
        t.append(b, r.ptr);
        t += '\n';
    }
    return t;
}

Lecture DepuisTexte(const std::string& texte) {
    Lecture r;
    const Octets octets{reinterpret_cast<const unsigned char*>(texte.data()), texte.size(), nullptr};
    FormatImport f;
    ErreurImport e;
    if (AnalyseCsv(octets, &f, &e) != IMP_OK) return r;   // no line holds a number
    r.colonne = f.colonneDefaut;
    r.colonnes = f.colonnes;
    r.lignesEntete = int(f.entete.size());
    Valeurs v;
    if (LitColonneCsv(octets, f, r.colonne, &v, &e, 1) != IMP_OK) {
        // Only an error tied to a line fills ligneErreur. Other failures return no values and
        // ligneErreur 0, as text without any number does.
        if (e.lieu == LIEU_LIGNE) {
            r.ligneErreur = int(e.position);
            r.texteErreur = e.code == IMP_ERR_COLONNE ? "" : e.detail;   // an empty field: nothing to quote
        }
        return r;
    }
    r.valeurs.reserve(size_t(v.n));
    for (int64_t i = 0; i < v.n; ++i) r.valeurs.push_back(Limite(v.v[size_t(i)]));
    return r;
}

}   // namespace ops
