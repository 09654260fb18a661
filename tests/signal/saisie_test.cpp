// What a user types into a numeric field: engineering forms, decimal marks, garbage.
#include "core/saisie.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using saisie::Erreur;
using saisie::Grandeur;

struct Cas {
    const char* texte;
    Grandeur grandeur;
    char marque;
    Erreur erreur;
    double valeur;   // in base units; for a bare number, in the unit shown (10^puissanceAffichee)
    int affichee;    // power of ten of the unit the field shows (kHz: 3)
    bool unite;      // a prefix or unit was typed
};

const Cas kCas[] = {
    // Engineering forms, in a field showing kHz.
    {"2.5k", Grandeur::Frequence, '.', Erreur::Aucune, 2500, 3, true},
    {"2.5 kHz", Grandeur::Frequence, '.', Erreur::Aucune, 2500, 3, true},
    {"2.5KHZ", Grandeur::Frequence, '.', Erreur::Aucune, 2500, 3, true},
    {"1e3", Grandeur::Frequence, '.', Erreur::Aucune, 1e6, 3, false},   // 1000 in the unit shown
    {"1E-3 Hz", Grandeur::Frequence, '.', Erreur::Aucune, 0.001, 3, true},
    {"500m", Grandeur::Frequence, '.', Erreur::Aucune, 0.5, 3, true},
    {"500 mHz", Grandeur::Frequence, '.', Erreur::Aucune, 0.5, 3, true},
    {"7 MHz", Grandeur::Frequence, '.', Erreur::Aucune, 7e6, 3, true},
    {"30000", Grandeur::Frequence, '.', Erreur::Aucune, 30e6, 3, false},
    {"  12  Hz ", Grandeur::Frequence, '.', Erreur::Aucune, 12, 3, true},
    {"-5", Grandeur::Frequence, '.', Erreur::Aucune, -5000, 3, false},   // a number: the limits refuse it
    {"+.5", Grandeur::Frequence, '.', Erreur::Aucune, 500, 3, false},
    {"500 mV", Grandeur::Tension, '.', Erreur::Aucune, 0.5, 0, true},
    {"500m", Grandeur::Tension, '.', Erreur::Aucune, 0.5, 0, true},
    {"2 Vpp", Grandeur::Tension, '.', Erreur::Aucune, 2, 0, true},
    {"3 µs", Grandeur::Temps, '.', Erreur::Aucune, 3e-6, 0, true},
    {"3us", Grandeur::Temps, '.', Erreur::Aucune, 3e-6, 0, true},
    {"250 ms", Grandeur::Temps, '.', Erreur::Aucune, 0.25, 0, true},
    {"45 %", Grandeur::Pourcent, '.', Erreur::Aucune, 45, 0, true},
    {"90°", Grandeur::Degre, '.', Erreur::Aucune, 90, 0, true},
    // Decimal marks: a point always, a comma where the language writes one.
    {"1,5", Grandeur::Frequence, ',', Erreur::Aucune, 1500, 3, false},
    {"1.5", Grandeur::Frequence, ',', Erreur::Aucune, 1500, 3, false},
    {"2,5 kHz", Grandeur::Frequence, ',', Erreur::Aucune, 2500, 0, true},
    {"1,5", Grandeur::Frequence, '.', Erreur::MarqueDecimale, 0, 3, false},
    {"1.000,5", Grandeur::Frequence, ',', Erreur::PasUnNombre, 0, 3, false},
    // Garbage and units of other quantities.
    {"", Grandeur::Frequence, '.', Erreur::Vide, 0, 3, false},
    {"   ", Grandeur::Frequence, '.', Erreur::Vide, 0, 3, false},
    {"abc", Grandeur::Frequence, '.', Erreur::PasUnNombre, 0, 3, false},
    {"1e", Grandeur::Frequence, '.', Erreur::PasUnNombre, 0, 3, false},
    {"12x", Grandeur::Frequence, '.', Erreur::PasUnNombre, 0, 3, false},
    {"1 2", Grandeur::Frequence, '.', Erreur::PasUnNombre, 0, 3, false},
    {"inf", Grandeur::Frequence, '.', Erreur::PasUnNombre, 0, 3, false},
    {"nan", Grandeur::Frequence, '.', Erreur::PasUnNombre, 0, 3, false},
    {"--1", Grandeur::Frequence, '.', Erreur::PasUnNombre, 0, 3, false},
    {"5 V", Grandeur::Frequence, '.', Erreur::UniteEtrangere, 0, 3, false},
    {"5 kHz", Grandeur::Tension, '.', Erreur::UniteEtrangere, 0, 0, false},
    {"5 ms", Grandeur::Frequence, '.', Erreur::UniteEtrangere, 0, 3, false},
    {"5k", Grandeur::Pourcent, '.', Erreur::PasUnNombre, 0, 0, false},   // no prefixes for % and °
    {"5 S", Grandeur::Temps, '.', Erreur::PasUnNombre, 0, 0, false},     // seconds are "s"
};

TEST(Saisie, Table) {
    for (const Cas& c : kCas) {
        SCOPED_TRACE(c.texte);
        const saisie::Lecture l = saisie::Lit(QString::fromUtf8(c.texte), c.grandeur, QLatin1Char(c.marque));
        EXPECT_EQ(l.erreur, c.erreur);
        if (c.erreur != Erreur::Aucune) continue;
        EXPECT_EQ(l.unite, c.unite);
        EXPECT_NEAR(l.valeur(c.affichee), c.valeur, 1e-12 * std::max(1.0, std::fabs(c.valeur)));
    }
}

TEST(Saisie, Debordement) {
    EXPECT_FALSE(saisie::Lit("1e400", Grandeur::Frequence).ok());
    EXPECT_FALSE(saisie::Lit("1e308 MHz", Grandeur::Frequence).ok());
}

TEST(Saisie, Ecrit) {
    EXPECT_EQ(saisie::Ecrit(2500, "Hz"), "2.5 kHz");
    EXPECT_EQ(saisie::Ecrit(30e6, "Hz"), "30 MHz");
    EXPECT_EQ(saisie::Ecrit(0.5, "V", 10, QLatin1Char(',')), "500 mV");
    EXPECT_EQ(saisie::Ecrit(1.5, "V", 10, QLatin1Char(',')), "1,5 V");
    EXPECT_EQ(saisie::Ecrit(999.9999999999, "Hz", 10), "1 kHz");
    EXPECT_EQ(saisie::Ecrit(0, "V"), "0 V");
    EXPECT_EQ(saisie::Ecrit(-9.998, "V"), "-9.998 V");
    EXPECT_EQ(saisie::Ecrit(3e-6, "s"), "3 µs");
}

}   // namespace
