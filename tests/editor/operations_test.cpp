// Edits of a range of points and the clipboard text, on small fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/operations.h"

namespace {

using Valeurs = std::vector<double>;
using Edit = std::function<void(double*, int)>;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

Valeurs Applique(const Edit& f, Valeurs v) {
    f(v.data(), int(v.size()));
    return v;
}

TEST(Operations, EachEditOnASmallRange) {
    struct Cas {
        const char* nom;
        Edit edit;
        Valeurs entree, attendu;
    } const cas[] = {
        {"delete", ops::Efface, {1, -2, 8191, 0.5}, {0, 0, 0, 0}},
        {"invert", ops::Inverse, {1000, -8192, 8191, 0, 2.5}, {-1000, 8191, -8191, 0, -2.5}},
        {"reverse in time", ops::Retourne, {1, 2, 3, -8192, 2.5}, {2.5, -8192, 3, 2, 1}},
        {"reverse in time, odd middle stays", ops::Retourne, {1, 5, 9}, {9, 5, 1}},
        {"reverse in time, out of range limited", ops::Retourne, {9000, 0}, {0, 8191}},
        {"normalise, negative peak widest", ops::Normalise, {-4096, 100, 0}, {-8192, 200, 0}},
        {"normalise, positive peak widest", ops::Normalise, {100, 4096}, {100 * 8191.0 / 4096, 8191}},
        {"normalise, all negative", ops::Normalise, {-1, -2}, {-4096, -8192}},
        {"normalise, all zero", ops::Normalise, {0, 0, 0}, {0, 0, 0}},
        {"normalise, already full", ops::Normalise, {8191, -8192}, {8191, -8192}},
        {"remove DC", ops::RetireMoyenne, {10, 20, 30}, {-10, 0, 10}},
        {"remove DC, limited", ops::RetireMoyenne, {8191, 8191, -8192, 8191}, {4095.75, 4095.75, -8192, 4095.75}},
        {"scale x3, limited",
         [](double* v, int n) { ops::Echelle(v, n, 3.0); },
         {1000, -3000, 4000},
         {3000, -8192, 8191}},
        {"scale x-0.5", [](double* v, int n) { ops::Echelle(v, n, -0.5); }, {1000, -8192}, {-500, 4096}},
        {"scale by infinity", [](double* v, int n) { ops::Echelle(v, n, inf); }, {0, 1, -1}, {0, 8191, -8192}},
        {"scale by NaN", [](double* v, int n) { ops::Echelle(v, n, nan); }, {5, 0}, {0, 0}},
        {"shift +1", [](double* v, int n) { ops::Decale(v, n, 1); }, {1, 2, 3, 4}, {4, 1, 2, 3}},
        {"shift -1", [](double* v, int n) { ops::Decale(v, n, -1); }, {1, 2, 3, 4}, {2, 3, 4, 1}},
        {"shift by more than the range", [](double* v, int n) { ops::Decale(v, n, 9); }, {1, 2, 3, 4}, {4, 1, 2, 3}},
        {"shift by the range", [](double* v, int n) { ops::Decale(v, n, -4); }, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"smooth 3, shorter at the ends", [](double* v, int n) { ops::Lisse(v, n, 3); }, {0, 3, 6, 0}, {1.5, 3, 3, 3}},
        {"smooth 2, the point and the next", [](double* v, int n) { ops::Lisse(v, n, 2); }, {0, 4, 8}, {2, 6, 8}},
        {"smooth 1 changes nothing", [](double* v, int n) { ops::Lisse(v, n, 1); }, {0, 4, 8}, {0, 4, 8}},
        {"smooth wider than the range", [](double* v, int n) { ops::Lisse(v, n, 100); }, {0, 3, 6}, {1.5, 3, 4.5}},
        {"paste, clipped at the end",
         [](double* v, int n) {
             EXPECT_EQ(ops::Colle(v, n, 2, {7, 9000, -9000}), 2);
         },
         {1, 2, 3, 4},
         {1, 2, 7, 8191}},
        {"paste non-finite values",
         [](double* v, int n) {
             EXPECT_EQ(ops::Colle(v, n, 0, {nan, inf, -inf}), 3);
         },
         {1, 2, 3, 4},
         {0, 8191, -8192, 4}},
        {"paste outside", [](double* v, int n) { EXPECT_EQ(ops::Colle(v, n, 4, {7}), 0); }, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Valeurs r = Applique(c.edit, c.entree);
        ASSERT_EQ(r.size(), c.attendu.size());
        for (size_t i = 0; i < r.size(); ++i) EXPECT_DOUBLE_EQ(r[i], c.attendu[i]) << "point " << i;
    }
}

// Whatever comes in (values out of range, infinities, NaN), every edit leaves finite values in range.
TEST(Operations, ResultsAlwaysFiniteAndInRange) {
    const Valeurs sale = {nan, inf, -inf, 1e300, -1e300, 9000, -9000, 8191, -8192, 0, 3.5};
    const Edit edits[] = {
        ops::Efface,
        ops::Inverse,
        ops::Retourne,
        ops::Normalise,
        ops::RetireMoyenne,
        [](double* v, int n) { ops::Echelle(v, n, 1e300); },
        [](double* v, int n) { ops::Echelle(v, n, -inf); },
        [](double* v, int n) { ops::Decale(v, n, 3); },
        [](double* v, int n) { ops::Lisse(v, n, 4); },
        [](double* v, int n) { ops::AjouteBruit(v, n, 1e9, 7); },
        [](double* v, int n) { ops::AjouteBruit(v, n, nan, 7); },
    };
    int k = 0;
    for (const Edit& e : edits) {
        SCOPED_TRACE(k++);
        for (double x : Applique(e, sale)) {
            EXPECT_TRUE(std::isfinite(x));
            EXPECT_GE(x, -8192.0);
            EXPECT_LE(x, 8191.0);
        }
    }
}

TEST(Operations, NoiseStaysWithinItsAmplitudeAndFollowsItsSeed) {
    Valeurs v(2000, 1000.0);
    const Valeurs a = Applique([](double* p, int n) { ops::AjouteBruit(p, n, 100.0, 42); }, v);
    const Valeurs b = Applique([](double* p, int n) { ops::AjouteBruit(p, n, 100.0, 42); }, v);
    const Valeurs c = Applique([](double* p, int n) { ops::AjouteBruit(p, n, 100.0, 43); }, v);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    double somme = 0, plusGrand = 0;
    for (double x : a) {
        EXPECT_LE(std::abs(x - 1000.0), 100.0);
        somme += x - 1000.0;
        plusGrand = std::max(plusGrand, std::abs(x - 1000.0));
    }
    EXPECT_GT(plusGrand, 90.0);                  // spread over the whole amplitude
    EXPECT_LT(std::abs(somme / 2000.0), 10.0);   // centred
    // Near the top of the range the sum is limited, never wrapped.
    for (double x : Applique([](double*p, int n) { ops::AjouteBruit(p, n, 500.0, 1); }, Valeurs(50, 8100.0)))
        EXPECT_LE(x, 8191.0);
}

TEST(Operations, TextOneValuePerLine) {
    const Valeurs v = {0, -0.0, 1234, -8192, 8191, 0.25};
    EXPECT_EQ(ops::VersTexte(v.data(), int(v.size())), "0\n0\n1234\n-8192\n8191\n0.25\n");
    // Round trip: fractions of any kind come back bit for bit.
    const Valeurs f = {1.0 / 3, -2.0 / 7, 8190.999999999, -0.1, 17};
    const ops::Lecture l = ops::DepuisTexte(ops::VersTexte(f.data(), int(f.size())));
    EXPECT_EQ(l.ligneErreur, 0);
    EXPECT_EQ(l.valeurs, f);
}

// Pasted text is read as an imported text file is: the same separator, decimal mark, header lines
// and column rule (an index or time column is passed over).
TEST(Operations, TextFromASpreadsheet) {
    struct Cas {
        const char* texte;
        Valeurs attendu;
        int ligneErreur;
        const char* texteErreur;
        int colonne, colonnes, entete;
    } const cas[] = {
        {"1\n2\n3\n", {1, 2, 3}, 0, "", 0, 1, 0},
        {"1\r\n-2\r\n", {1, -2}, 0, "", 0, 1, 0},
        {"5\n", {5}, 0, "", 0, 1, 0},                                   // one value is enough
        {"10\tx\n20\ty\n", {10, 20}, 0, "", 0, 2, 0},                   // the one numeric column
        {"1,5;7\n2,25;8\n", {1.5, 2.25}, 0, "", 0, 2, 0},               // semicolons, decimal comma
        {"1,5\n-2,25\n", {1.5, -2.25}, 0, "", 0, 1, 0},                 // one comma each, no point: decimal comma
        {"1.5,7\n2,8\n", {1.5, 2}, 0, "", 0, 2, 0},                     // a point beside a comma: commas separate
        {" 12 \n+7\n\"9\"\n1e3\n", {12, 7, 9, 1000}, 0, "", 0, 1, 0},   // spaces, sign, quotes, exponent
        {"9000\n-9000\n", {8191, -8192}, 0, "", 0, 1, 0},               // limited
        {"1\n\n \n", {1}, 0, "", 0, 1, 0},                              // blank lines at the end
        {"0,5\n1,-3\n2,8\n3,4\n", {5, -3, 8, 4}, 0, "", 1, 2, 0},       // index, value: the value
        {"0\t5\n1\t-3\n2\t8\n", {5, -3, 8}, 0, "", 1, 2, 0},            // from a spreadsheet
        {"t;v\n0,001;12\n0,002;-7\n0,003;3\n", {12, -7, 3}, 0, "", 1, 2, 1},   // header, time column
        {"Value\n1\n2\n", {1, 2}, 0, "", 0, 1, 1},                             // a header line is skipped
        {"index,code,volts\n0,100,0.01\n1,200,0.02\n2,300,0.03\n", {100, 200, 300}, 0, "", 1, 3, 1},
        {"0\n1\n2\n3\n", {0, 1, 2, 3}, 0, "", 0, 1, 0},   // a lone rising column is the data
        {"", {}, 0, "", 0, 0, 0},
        {"abc\ndef\n", {}, 0, "", 0, 0, 0},   // no number anywhere
        {"1\nabc\n3\n", {}, 2, "abc", 0, 1, 0},
        {"0\t5\n1\t\n2\t3\n3\t9\n4\t1\n5\t4\n", {}, 2, "", 1, 2, 0},   // an empty cell of the column
        {"nan\n1\n", {}, 1, "nan", 0, 1, 0},
        {"3\t1\t4\t1\t5\n", {3, 1, 4, 1, 5}, 0, "", 0, 1, 0},   // one row of values: the series
        {"1\t2\nabc\n", {}, 2, "abc", 0, 2, 0},                 // text after one row: told, not dropped
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        const ops::Lecture l = ops::DepuisTexte(c.texte);
        EXPECT_EQ(l.valeurs, c.attendu);
        EXPECT_EQ(l.ligneErreur, c.ligneErreur);
        EXPECT_EQ(l.texteErreur, c.texteErreur);
        if (l.colonnes == 0) continue;
        EXPECT_EQ(l.colonne, c.colonne);
        EXPECT_EQ(l.colonnes, c.colonnes);
        EXPECT_EQ(l.lignesEntete, c.entete);
    }
}

}   // namespace
