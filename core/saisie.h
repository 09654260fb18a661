// Reading what the user types into a numeric field: engineering forms ("2.5k", "2.5 kHz", "1e3",
// "500m", "500 mV"), the decimal point or the language's decimal mark. No user interface: the
// caller words the errors and checks the limits.
#pragma once

#include <QString>

namespace saisie {

// The quantity a field holds: which unit symbols it takes.
enum class Grandeur {
    Frequence,   // Hz
    Tension,     // V (Vpp, Vrms, Vdc, Vavg)
    Temps,       // s
    Pourcent,    // %
    Degre,       // ° or deg
    Nombre,      // no unit (a count)
};

enum class Erreur {
    Aucune,
    Vide,             // nothing typed
    PasUnNombre,      // no number, or text after it that is neither a prefix nor a unit
    MarqueDecimale,   // a decimal comma where the language's mark is a point
    UniteEtrangere,   // a unit of another quantity ("5 V" in a frequency field)
    Infini,           // beyond the range of a double
};

struct Lecture {
    Erreur erreur = Erreur::Aucune;
    double nombre = 0;    // the number as typed, exponent applied: "2.5k" -> 2.5, "1e3" -> 1000
    bool unite = false;   // a prefix or a unit symbol was typed
    int puissance = 0;    // power of ten of the prefix typed (k: 3, m: -3, M: 6, µ/u: -6, n: -9), 0 without
    QString symbole;      // the unit symbol typed ("Hz", "V", ...), empty when none

    bool ok() const { return erreur == Erreur::Aucune; }
    // The value in the field's base unit (Hz, V, s, %, °) when a prefix or unit was typed; else `nombre`
    // times 10^puissanceAffichee, the unit the field shows.
    double valeur(int puissanceAffichee = 0) const;
};

// `marque` is the language's decimal mark ('.' or ','); a point is always taken. Spaces around the
// number and between it and its unit are allowed; nothing else is guessed.
Lecture Lit(const QString& texte, Grandeur grandeur, QChar marque = QLatin1Char('.'));

// Shortest text of `valeur` (base unit) with an engineering prefix and `symbole`: 2500, "Hz" -> "2.5 kHz".
// Up to `chiffres` significant digits; the decimal mark `marque`.
QString Ecrit(double valeur, const char* symbole, int chiffres = 10, QChar marque = QLatin1Char('.'));

}   // namespace saisie
