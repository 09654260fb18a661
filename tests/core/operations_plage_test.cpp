// Edits that move points along (a span inserted, deleted) and shape their level (fades, windows).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/operations_plage.h"

namespace {

using ops::Fenetre;
using V = std::vector<double>;

// The value at each index is that index plus one, so a shifted point shows where it came from.
// Each call returns a new vector, which a case can edit in place without touching the expected
// values of the others.
V UnADix() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}; }

// The buffer keeps its ten points through every edit: an insertion pushes the tail off the end, a
// deletion closes the gap and fills the end with the pad. The count returned is what was really
// inserted or deleted, so a refused edit gives 0 and leaves the points as they were.
TEST(OperationsPlage, InsertAndDeleteShiftTheRest) {
    struct Cas {
        const char* nom;
        // A plain function pointer, which a lambda converts to only when it captures nothing.
        int (*fait)(double* v, int n);
        int rendu;
        V apres;
    };
    // Static so that the lambdas below can use it without a capture. Two of the values lie outside
    // the codes, to show that inserted values are limited to -8192..8191.
    static const double trois[] = {-1, 9000, -9000};
    // Inserting 3 values at 8 of 10 leaves room for 10 - 8 = 2. Deleting 99 from 7 finds 3 points
    // to remove. The span v + 1 overlaps the points being moved, and the result must hold its
    // values 2, 3, 4 as they were before the shift.
    const Cas cas[] = {
        {"insert 3 zeros at 4",
         [](double* v, int n) { return ops::InsereConstante(v, n, 4, 3, 0); },
         3,
         {1, 2, 3, 4, 0, 0, 0, 5, 6, 7}},
        {"insert values, limited",
         [](double* v, int n) { return ops::InsereValeurs(v, n, 0, trois, 3); },
         3,
         {-1, 8191, -8192, 1, 2, 3, 4, 5, 6, 7}},
        {"insert past the end: cut",
         [](double* v, int n) { return ops::InsereValeurs(v, n, 8, trois, 3); },
         2,
         {1, 2, 3, 4, 5, 6, 7, 8, -1, 8191}},
        {"insert a span of itself",
         [](double* v, int n) { return ops::InsereValeurs(v, n, 2, v + 1, 3); },
         3,
         {1, 2, 2, 3, 4, 3, 4, 5, 6, 7}},
        {"insert outside", [](double* v, int n) { return ops::InsereConstante(v, n, 10, 3, 0); }, 0, UnADix()},
        {"insert before the start", [](double* v, int n) { return ops::InsereValeurs(v, n, -1, trois, 3); }, 0,
         UnADix()},
        {"insert nothing", [](double* v, int n) { return ops::InsereConstante(v, n, 2, 0, 0); }, 0, UnADix()},
        {"delete 2 at 3, pad",
         [](double* v, int n) { return ops::Supprime(v, n, 3, 2, 10); },
         2,
         {1, 2, 3, 6, 7, 8, 9, 10, 10, 10}},
        {"delete to the end",
         [](double* v, int n) { return ops::Supprime(v, n, 7, 99, 0); },
         3,
         {1, 2, 3, 4, 5, 6, 7, 0, 0, 0}},
        {"delete all, pad limited", [](double* v, int n) { return ops::Supprime(v, n, 0, 10, 1e9); }, 10, V(10, 8191)},
        {"delete before the start", [](double* v, int n) { return ops::Supprime(v, n, -1, 2, 0); }, 0, UnADix()},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        V v = UnADix();
        EXPECT_EQ(c.fait(v.data(), int(v.size())), c.rendu);
        EXPECT_EQ(v, c.apres);
    }
}

// The gain runs as i / (n - 1): on five points the second gets 1/4, so 8000 becomes 2000. The fade
// out is the mirror, with 3/4 at the second point: -8192 becomes -6144. With a single point n - 1
// is 0, so that point has to be kept apart from the division.
TEST(OperationsPlage, FadesRampTheGain) {
    V v(5, 8000);
    ops::FonduEntree(v.data(), 5);
    EXPECT_EQ(v, (V{0, 2000, 4000, 6000, 8000}));
    v.assign(5, -8192);
    ops::FonduSortie(v.data(), 5);
    EXPECT_EQ(v, (V{-8192, -6144, -4096, -2048, 0}));
    v = {7};
    ops::FonduEntree(v.data(), 1);   // one point: nothing to ramp
    EXPECT_EQ(v, V{7});
}

// Reference weights: the symmetric windows of signal-processing libraries (scipy.signal.windows).
TEST(OperationsPlage, WindowWeights) {
    struct Cas {
        Fenetre f;
        double alpha;
        V poids;
    };
    // Weights are spread over n - 1 steps, so both ends are included: Hann at point 1 of 4 is 0.5
    // - 0.5 cos(2π/3) = 0.75. Tukey 0.5 on 7 points tapers over 0.5 * 6 / 2 = 1.5 steps, so point
    // 1 gets 0.75 and point 2 already 1. Its alpha 0 gives a flat window, alpha 1 gives Hann.
    const Cas cas[] = {
        {Fenetre::Hann, 0, {0, 0.5, 1, 0.5, 0}},
        {Fenetre::Hann, 0, {0, 0.75, 0.75, 0}},
        {Fenetre::Hamming, 0, {0.08, 0.54, 1, 0.54, 0.08}},
        {Fenetre::Hamming, 0, {0.08, 0.77, 0.77, 0.08}},
        {Fenetre::Blackman, 0, {0, 0.34, 1, 0.34, 0}},
        {Fenetre::Blackman, 0, {0, 0.63, 0.63, 0}},
        {Fenetre::Tukey, 0.5, {0, 0.75, 1, 1, 1, 0.75, 0}},
        {Fenetre::Tukey, 0.5, {0, 1, 1, 1, 0}},
        {Fenetre::Tukey, 0, {1, 1, 1, 1, 1}},
        {Fenetre::Tukey, 1, {0, 0.5, 1, 0.5, 0}},
        {Fenetre::Hann, 0, {1}},
        {Fenetre::Hann, 0, {0, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(int(c.f));
        SCOPED_TRACE(c.poids.size());
        const int n = int(c.poids.size());
        for (int i = 0; i < n; ++i) EXPECT_NEAR(ops::Poids(c.f, i, n, c.alpha), c.poids[size_t(i)], 1e-12) << i;
    }
    // Tukey(0.25) on 101 points: 12 tapered at each end, as scipy counts them; Hann's halves alike.
    for (int i = 0; i <= 100; ++i) {
        // The taper is 0.25 * 100 / 2 = 12.5 steps wide, so points 0 to 12 and 88 to 100 lie below
        // 1. The comparison is exact: the flat part has to be 1.0 itself.
        EXPECT_EQ(ops::Poids(Fenetre::Tukey, i, 101, 0.25) < 1.0, i <= 12 || i >= 88) << i;
        // Equality to the last bit, not within a tolerance: the two halves must not differ by the
        // rounding of their cosines.
        EXPECT_EQ(ops::Poids(Fenetre::Hann, i, 101), ops::Poids(Fenetre::Hann, 100 - i, 101)) << i;
    }
    V v(5, 8000);
    // The weights 0.08, 0.54 and 1 applied in place to 8000 give 640, 4320 and 8000.
    ops::AppliqueFenetre(v.data(), 5, Fenetre::Hamming);
    const V fenetre = {640, 4320, 8000, 4320, 640};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(v[size_t(i)], fenetre[size_t(i)], 1e-9);
}

}   // namespace

// Fit to output: one factor toward 0, the least that brings every value in as the generator keeps it.
TEST(OperationsPlage, FitToOutputScalesTowardZeroIntoTheRange) {
    struct Cas {
        const char* nom;
        V avant;
        int bas, haut;
        bool rendu;
        V apres;
    };
    // The factor is the smaller of the two sides' needs: with -4000 for -2000 and 3000 for 1000
    // they are 1/2 and 1/3, so 1/3 applies to all. 1638.9 counts as within 1638, because the
    // fraction is dropped. Scaling toward 0 cannot reach a range that excludes 0, hence the
    // refusals, which change nothing.
    const Cas cas[] = {
        {"already within: unchanged", {-100, 0, 1638.9, -8192}, -8192, 1638, true, {-100, 0, 1638.9, -8192}},
        {"above: the highest lands on the bound", {-100, 0, 3276, 1000}, -8192, 1638, true, {-50, 0, 1638, 500}},
        {"below", {-4000, 10, 2000}, -2000, 8191, true, {-2000, 5, 1000}},
        {"both sides: the stronger factor", {-4000, 3000, 100}, -2000, 1000, true, {-4000 / 3.0, 1000, 100 / 3.0}},
        {"past the codes",
         {9000, -8192, 18000},
         -8192,
         8191,
         true,
         {9000 * 8191 / 18000.0, -8192 * 8191 / 18000.0, 8191}},
        {"zero outside the range: refused", {-100, 100}, 10, 8191, false, {-100, 100}},
        {"zero outside, below", {-100, 100}, -8192, -1, false, {-100, 100}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        V v = c.avant;
        EXPECT_EQ(ops::AjusteSortie(v.data(), int(v.size()), c.bas, c.haut), c.rendu);
        ASSERT_EQ(v.size(), c.apres.size());
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_NEAR(v[i], c.apres[i], 1e-9) << i;
            // The bounds hold for the truncated value. A refused row keeps its input, so it is
            // checked against the full range of codes instead.
            EXPECT_GE(std::trunc(v[i]), c.rendu ? c.bas : -8192) << i;
            EXPECT_LE(std::trunc(v[i]), c.rendu ? c.haut : 8191) << i;
        }
    }
}
