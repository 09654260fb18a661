/*
 * Turns typed text into a number with a separate power of ten, and turns a value back into text
 * with an engineering prefix. Lit goes through the text once: sign and digits, an optional
 * exponent, then a rest that must be empty, a bare prefix, or a unit of the expected quantity. The
 * prefix is kept apart from the number until Lecture::valeur multiplies them, so a field can apply
 * its own power when no unit was typed. Numbers are converted with a point in both directions, and
 * the language's mark is swapped in or out by hand.
 */
#include "core/saisie.h"

#include <QLocale>

#include <cmath>
#include <initializer_list>

namespace saisie {

namespace {

struct Symboles {
    Grandeur grandeur;
    std::initializer_list<const char*> noms;   // compared without case, but for "s"
};

const Symboles kSymboles[] = {
    {Grandeur::Frequence, {"hz"}},   {Grandeur::Tension, {"v", "vpp", "vrms", "vdc", "vavg"}},
    {Grandeur::Temps, {"s"}},        {Grandeur::Pourcent, {"%"}},
    {Grandeur::Degre, {"°", "deg"}},
};

bool EstSymbole(const QString& s, Grandeur g) {
    if (s.isEmpty()) return false;
    for (const Symboles& e : kSymboles) {
        if (e.grandeur != g) continue;
        for (const char* n : e.noms)
            if (s.compare(QString::fromUtf8(n), Qt::CaseInsensitive) == 0) return g != Grandeur::Temps || s == "s";
    }
    return false;
}

// In the other quantities a prefix is refused: "5 k" in a percent field ends as PasUnNombre.
bool PrendPrefixes(Grandeur g) { return g == Grandeur::Frequence || g == Grandeur::Tension || g == Grandeur::Temps; }

// Power of ten of a prefix letter; false when `c` is none.
bool Prefixe(QChar c, int* p) {
    // Case decides between m (-3) and M (6), so "5 mHz" and "5 MHz" differ by nine powers of ten;
    // only k takes both cases.
    switch (c.unicode()) {
    case 'n': *p = -9; return true;
    case 'u':
    case 0x00B5:   // micro sign
    case 0x03BC:   // Greek mu
        *p = -6;
        return true;
    case 'm': *p = -3; return true;
    case 'k':
    case 'K': *p = 3; return true;
    case 'M': *p = 6; return true;
    default: return false;
    }
}

// Whether `s`, with or without a prefix, is a unit of a quantity other than `g`.
bool UniteDAutre(const QString& s, Grandeur g) {
    for (const Symboles& e : kSymboles) {
        if (e.grandeur == g) continue;
        int p = 0;
        // The size test keeps a lone prefix from counting as another quantity's unit. "mV" in a
        // frequency field loses its m, and "V" then matches a voltage.
        if (EstSymbole(s, e.grandeur) || (s.size() > 1 && Prefixe(s[0], &p) && EstSymbole(s.mid(1), e.grandeur)))
            return true;
    }
    return false;
}

}   // namespace

double Lecture::valeur(int puissanceAffichee) const {
    // "2.5k" gives 2500 whatever the field shows. A bare "2.5" gives 2500 only when
    // puissanceAffichee is 3.
    return nombre * std::pow(10.0, unite ? puissance : puissanceAffichee);
}

Lecture Lit(const QString& texte, Grandeur g, QChar marque) {
    Lecture r;
    const QString t = texte.trimmed();
    if (t.isEmpty()) {
        r.erreur = Erreur::Vide;
        return r;
    }
    // The number: sign, digits with one decimal mark, an exponent.
    int i = 0;
    const int n = int(t.size());
    QString nombre;
    if (t[i] == '+' || t[i] == '-') nombre += t[i++];
    int chiffres = 0, marques = 0;
    bool virgule = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (c >= '0' && c <= '9') {
            nombre += c;
            ++chiffres;
        } else if (c == '.' || c == ',') {
            ++marques;
            // The comma is stored as a point because the conversion below uses the C locale;
            // virgule remembers what was really typed.
            virgule = virgule || c == ',';
            nombre += '.';
        } else {
            break;
        }
    }
    // Two marks are refused, so "1,000.5" is an error and no thousands separator is ever dropped
    // silently.
    if (chiffres == 0 || marques > 1) {
        r.erreur = Erreur::PasUnNombre;
        return r;
    }
    if (virgule && marque != ',') {
        r.erreur = Erreur::MarqueDecimale;
        return r;
    }
    // An exponent only when digits follow: "2e" is no number, "2e3" is 2000.
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        int j = i + 1;
        QString exposant = "e";
        if (j < n && (t[j] == '+' || t[j] == '-')) exposant += t[j++];
        const int debut = j;
        while (j < n && t[j] >= '0' && t[j] <= '9') exposant += t[j++];
        if (j > debut) {
            nombre += exposant;
            i = j;
        }
    }
    bool ok = false;
    r.nombre = QLocale::c().toDouble(nombre, &ok);
    if (!ok && !std::isfinite(r.nombre)) ok = true;   // an overflow: reported below
    if (!ok) {
        r.erreur = Erreur::PasUnNombre;
        return r;
    }
    if (!std::isfinite(r.nombre)) {
        r.erreur = Erreur::Infini;
        return r;
    }
    const QString suite = t.mid(i).trimmed();
    // With nothing after the number, unite stays false, which is what lets valeur apply the
    // field's displayed power.
    if (suite.isEmpty()) return r;
    int p = 0;
    if (EstSymbole(suite, g)) {
        r.unite = true;
        r.symbole = suite;
    } else if (PrendPrefixes(g) && Prefixe(suite[0], &p) && (suite.size() == 1 || EstSymbole(suite.mid(1), g))) {
        r.unite = true;
        r.puissance = p;
        r.symbole = suite.mid(1);
    } else {
        r.erreur = UniteDAutre(suite, g) ? Erreur::UniteEtrangere : Erreur::PasUnNombre;
        r.symbole = suite;
        return r;
    }
    // A finite number can still overflow once its prefix is applied: "1e308k" would be 1e311.
    if (!std::isfinite(r.valeur())) r.erreur = Erreur::Infini;
    return r;
}

QString Ecrit(double valeur, const char* symbole, int chiffres, QChar marque) {
    static const struct {
        int puissance;
        const char* prefixe;
    } kPrefixes[] = {{6, "M"}, {3, "k"}, {0, ""}, {-3, "m"}, {-6, "µ"}, {-9, "n"}};
    int p = 0;
    const char* prefixe = "";
    const double a = std::fabs(valeur);
    // Zero, infinities and NaN have no usable magnitude and keep the empty prefix.
    if (a > 0 && std::isfinite(a)) {
        // Nano is the fallback when no prefix brings the number to 1: 5e-12 is written as 0.005
        // with "n".
        p = -9;
        prefixe = "n";
        for (const auto& e : kPrefixes) {
            // Rounded to the digits shown, so that 999.9999999999 kHz reads as 1 MHz.
            const double m = QLocale::c().toDouble(QString::number(a / std::pow(10.0, e.puissance), 'g', chiffres));
            // The table runs from the largest prefix down, so the first hit is the right one: 2500
            // gives 0.0025 for M, then 2.5 for k.
            if (m >= 1.0) {
                p = e.puissance;
                prefixe = e.prefixe;
                break;
            }
        }
    }
    QString s = QString::number(valeur / std::pow(10.0, p), 'g', chiffres);
    if (marque != '.') s.replace('.', marque);
    return s + ' ' + QString::fromUtf8(prefixe) + QString::fromUtf8(symbole);
}

}   // namespace saisie
