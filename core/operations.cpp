// Edits of a range of waveform points, clipboard text.
#include "core/operations.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>

namespace ops {

double Limite(double v) {
    if (v != v) return 0.0;
    return std::clamp(v, BAS, HAUT);
}

void Efface(double* v, int n) { std::fill(v, v + std::max(n, 0), 0.0); }

void Inverse(double* v, int n) {
    for (int i = 0; i < n; ++i) v[i] = Limite(-v[i]);
}

void Normalise(double* v, int n) {
    double haut = 0.0, bas = 0.0;
    for (int i = 0; i < n; ++i) {
        const double x = Limite(v[i]);
        haut = std::max(haut, x);
        bas = std::min(bas, x);
    }
    if (haut == 0.0 && bas == 0.0) return;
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
    if (d < 0) d += n;
    std::rotate(v, v + (n - d), v + n);
    for (int i = 0; i < n; ++i) v[i] = Limite(v[i]);
}

void Lisse(double* v, int n, int largeur) {
    if (n <= 0) return;
    largeur = std::clamp(largeur, 1, n);
    const int avant = (largeur - 1) / 2, apres = largeur - 1 - avant;
    std::vector<double> cumul(size_t(n) + 1, 0.0);
    for (int i = 0; i < n; ++i) cumul[i + 1] = cumul[i] + Limite(v[i]);
    for (int i = 0; i < n; ++i) {
        const int a = std::max(0, i - avant), b = std::min(n - 1, i + apres);
        v[i] = Limite((cumul[b + 1] - cumul[a]) / (b - a + 1));
    }
}

void AjouteBruit(double* v, int n, double amplitude, uint32_t graine) {
    if (!(amplitude > 0.0)) {
        for (int i = 0; i < n; ++i) v[i] = Limite(v[i]);
        return;
    }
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
        auto r = std::to_chars(b, b + sizeof b, x);
        t.append(b, r.ptr);
        t += '\n';
    }
    return t;
}

namespace {

std::string_view Rogne(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

bool Nombre(std::string_view champ, bool virguleDecimale, double* x) {
    std::string c(Rogne(champ));
    if (virguleDecimale && c.find('.') == std::string::npos) std::replace(c.begin(), c.end(), ',', '.');
    const char* d = c.data();
    const char* f = d + c.size();
    if (d != f && *d == '+') ++d;
    if (d == f) return false;
    auto r = std::from_chars(d, f, *x);
    return r.ec == std::errc() && r.ptr == f && std::isfinite(*x);
}

}   // namespace

Lecture DepuisTexte(const std::string& texte) {
    std::vector<std::string_view> lignes;
    std::string_view t(texte);
    while (!t.empty()) {
        const size_t fin = t.find('\n');
        lignes.push_back(t.substr(0, fin));
        if (fin == std::string_view::npos) break;
        t.remove_prefix(fin + 1);
    }
    while (!lignes.empty() && Rogne(lignes.back()).empty()) lignes.pop_back();

    // One separator for the whole text. A comma separates columns when some line has several, or a
    // point beside it; otherwise it is a decimal comma.
    bool tab = false, pointVirgule = false, virgule = false;
    for (std::string_view l : lignes) {
        tab = tab || l.find('\t') != std::string_view::npos;
        pointVirgule = pointVirgule || l.find(';') != std::string_view::npos;
        const auto n = std::count(l.begin(), l.end(), ',');
        virgule = virgule || n > 1 || (n == 1 && l.find('.') != std::string_view::npos);
    }
    const char sep = tab ? '\t' : pointVirgule ? ';' : virgule ? ',' : '\0';

    Lecture r;
    r.valeurs.reserve(lignes.size());
    for (size_t i = 0; i < lignes.size(); ++i) {
        std::string_view champ = lignes[i];
        if (sep) champ = champ.substr(0, champ.find(sep));
        double x = 0.0;
        if (!Nombre(champ, sep != ',', &x)) {
            r.valeurs.clear();
            r.ligneErreur = int(i) + 1;
            r.texteErreur = std::string(Rogne(champ));
            return r;
        }
        r.valeurs.push_back(Limite(x));
    }
    return r;
}

}   // namespace ops
