// Pure computations of the editor: runs, models, table rows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "editor/editeur.h"
#include "editor/edition.h"
#include "platform/analysis/analysis.h"
#include "shell/workspace.h"

namespace {

// The presenter of the workspace's document, as the program makes it.
Editeur& Ed() { return editeurCourant(); }

constexpr double kPi = std::numbers::pi;

// The limit at 0 is given explicitly because sin(0) / 0 would be NaN. The shape at index 14
// reaches it at i = 50 and the one at index 15 at i = 0.
double SincRef(double x) { return x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x); }

// Every test works on the same current presenter and waveform, so all three buffers are zeroed
// first and no test depends on what an earlier one left behind.
class Tampons : public ::testing::Test {
protected:
    void SetUp() override {
        Clear1D(Trace(), nbTab);
        Clear1D(Ed().tabTemp, nbTab);
        Clear1D(Ed().fctMath, nbTab);
    }
};

// The two ends are given as point, value, point, value, and their order must not matter: from
// (100, 0) to (103, 30) the line rises by 10 a point either way.
TEST_F(Tampons, RunsInBothDirections) {
    for (bool versLeBas : {false, true}) {
        // The -1 marks points not written, so a run spilling over to 99 or 104 would show.
        Set1D(Ed().tabTemp, nbTab, -1.0);
        if (versLeBas)
            Ed().TraceRun(103, 30, 100, 0);
        else
            Ed().TraceRun(100, 0, 103, 30);
        EXPECT_EQ(std::vector<double>(Ed().tabTemp + 99, Ed().tabTemp + 105),
                  (std::vector<double>{-1, 0, 10, 20, 30, -1}));
    }
    // Both ends lie on one point, so there is no slope to interpolate and the second value, -40,
    // wins over 12. Point 501 still holds the -1 of the last fill.
    Ed().TraceRun(500, 12, 500, -40);   // one point: the cursor's value
    EXPECT_EQ(Ed().tabTemp[500], -40.0);
    EXPECT_EQ(Ed().tabTemp[501], -1.0);
}

// First period of every shape over 100 points, amplitude 1000, against its definition.
TEST_F(Tampons, FirstPeriodOfEachShape) {
    const double A = 1000.0;
    // Half, quarter and three quarters of the period, where the shapes below change branch.
    const int P = 100, h = 50, q = 25, t = 75;
    auto sinus = [&](double i, double n) { return A * std::sin(2 * kPi * i / n); };
    // Straight lines in the logarithm: exp17 climbs from e^4.7, about 110, towards A, and exp19
    // falls from A towards e^4.7. The divisor is P, not P - 1, so point 99 stops one step short of
    // the far end.
    auto exp17 = [&](int i) { return std::exp(4.7 + i * ((std::log(A) - 4.7) / P)); };
    auto exp19 = [&](int i) { return std::exp(std::log(A) - i * ((std::log(A) - 4.7) / P)); };
    // The index in this list is the shape number handed to FonctionMath, so the order must not
    // change. In the triangle at index 1, dividing by h - 1 puts A on both points 49 and 50, and
    // -A on 0 and 99.
    const std::vector<std::function<double(int)>> formes = {
        [&](int i) { return sinus(i, P); },
        [&](int i) { return i < h ? -A + i * 2 * A / (h - 1) : A - (i - h) * 2 * A / (h - 1); },
        [&](int i) { return i < h ? A : -A; },
        [&](int i) { return i < h ? A : 0.0; },
        [&](int i) { return i < h ? -A : 0.0; },
        [&](int i) { return -A + i * 2 * A / (P - 1); },
        [&](int i) { return A - i * 2 * A / (P - 1); },
        [&](int) { return 0.0; },
        [&](int) { return A; },
        [&](int) { return -A; },
        [&](int i) {
            return i < q ? A : i < h ? 0.0 : i < t ? -A : 0.0;
        },
        [&](int i) { return A * SincRef(0.0025 * i - 0.0025 * h); },
        [&](int i) { return A * SincRef(0.0025 * i); },
        [&](int i) { return std::fabs(sinus(i, P)); },
        [&](int i) { return i < h ? sinus(i, P) : 0.0; },
        [&](int i) {
            // Each quarter is half a sine of period h: two positive humps, then two negative ones,
            // since adding q to the phase starts the half at sin(pi).
            return i < q ? sinus(i, h) : i < h ? sinus(i - q, h) : i < t ? sinus(i - h + q, h) : sinus(i - t + q, h);
        },
        nullptr,   // noise: below
        [&](int i) { return exp17(i); },
        [&](int i) { return -exp17(i); },
        [&](int i) { return -exp19(i); },
        [&](int i) { return exp19(i); },
    };
    ASSERT_EQ(formes.size(), 21u);
    for (int forme = 0; forme < 21; ++forme) {
        SCOPED_TRACE(forme);
        // A fill of 77 reveals points FonctionMath fails to write, in the period or after it.
        Set1D(Ed().fctMath, nbTab, 77.0);
        // The span is 200..299, yet the result is read from index 0: the buffer is relative to the
        // start of the span.
        ASSERT_EQ(Ed().FonctionMath(forme, 200, 299, 1000, 0, 1), 0);
        // Noise has no reference function, and calling the empty entry would throw, so only its
        // bound is checked.
        if (forme == 16) {
            for (int i = 0; i < P; ++i) ASSERT_LE(std::fabs(Ed().fctMath[i]), A);
        } else {
            for (int i = 0; i < P; ++i) ASSERT_NEAR(Ed().fctMath[i], formes[forme](i), 1e-9) << "point " << i;
        }
        EXPECT_EQ(Ed().fctMath[P], 0.0);   // the rest of the buffer is cleared
    }
    Ed().FonctionMath(0, 0, 99, 1000, 0, 1);
    EXPECT_NEAR(Ed().fctMath[0], 0.0, 1e-9);
    EXPECT_NEAR(Ed().fctMath[25], 1000.0, 1e-9);

    // This copy holds the sine generated just above, which the noise must differ from.
    std::vector<double> bruit(Ed().fctMath, Ed().fctMath + P);
    Ed().FonctionMath(16, 0, 99, 1000, 0, 1);
    EXPECT_NE(bruit, std::vector<double>(Ed().fctMath, Ed().fctMath + P));
}

// Periods repeated, leftover points spread: periods 1..R get the mean of their first two points.
TEST_F(Tampons, LeftoverPointsSpread) {
    struct Cas {
        int n, periods;
    };
    // Points per period and leftover: 33 and 1, 33 and 2, 2 and 2, 7 and 0, 5 and 1384. The
    // leftover is always smaller than the number of periods, so one extra point per period is
    // enough and period 0 never needs one.
    for (Cas c : {Cas{100, 3}, Cas{101, 3}, Cas{10, 4}, Cas{7, 1}, Cas{16384, 3000}}) {
        SCOPED_TRACE(testing::Message() << c.n << " points, " << c.periods << " periods");
        const int P = c.n / c.periods, R = c.n - P * c.periods;
        ASSERT_EQ(Ed().FonctionMath(5, 0, c.n - 1, 1000, 0, c.periods), 0);
        std::vector<double> s(P);
        Ramp(P, -1000.0, 1000.0, s.data());
        std::vector<double> attendu;
        for (int k = 0; k < c.periods; ++k) {
            attendu.push_back(s[0]);
            // The extra point goes between the first two samples. The modulo keeps the index
            // inside s should a period have a single point.
            if (k >= 1 && k <= R) attendu.push_back((s[0] + s[1 % P]) / 2.0);
            attendu.insert(attendu.end(), s.begin() + 1, s.end());
        }
        ASSERT_EQ(attendu.size(), static_cast<size_t>(c.n));
        for (int i = 0; i < c.n; ++i) ASSERT_DOUBLE_EQ(Ed().fctMath[i], attendu[i]) << "point " << i;
    }
    // The sine case: second period starts with sin(0), then the mean of sin(0) and sin(2 pi / 33).
    Ed().FonctionMath(0, 0, 99, 1000, 0, 3);
    // Period 0 fills 0..32, so the second starts at 33, its extra point is 34 and its regular
    // second sample moves to 35.
    EXPECT_NEAR(Ed().fctMath[33], 0.0, 1e-9);
    EXPECT_NEAR(Ed().fctMath[34], 500.0 * std::sin(2 * kPi / 33), 1e-9);
    EXPECT_NEAR(Ed().fctMath[35], 1000.0 * std::sin(2 * kPi / 33), 1e-9);
}

TEST_F(Tampons, OddSquareOffsetLimitAndOutOfRangeSettings) {
    // Seven points halve to 3 by integer division: three high, four low.
    Ed().FonctionMath(2, 0, 6, 500, 0, 1);
    EXPECT_EQ(std::vector<double>(Ed().fctMath, Ed().fctMath + 7),
              (std::vector<double>{500, 500, 500, -500, -500, -500, -500}));

    // The offset is added before the limit: 8000 + 1000 is cut to 8191 at the crest, while 8000 -
    // 1000 stays 7000 in the trough.
    Ed().FonctionMath(0, 0, 99, 1000, 8000, 1);
    EXPECT_EQ(Ed().fctMath[25], 8191.0);
    EXPECT_NEAR(Ed().fctMath[75], 7000.0, 1e-9);

    // More periods than points, and exponentials of a non-positive amplitude: finite, in the buffer.
    ASSERT_EQ(Ed().FonctionMath(0, 16380, 16383, 1000, 0, 50), 0);
    // An amplitude of 0 has no logarithm, so the first point must come out as the offset alone,
    // 30.
    for (int forme : {17, 18, 19, 20}) {
        ASSERT_EQ(Ed().FonctionMath(forme, 0, 16383, 0, 30, 7), 0);
        for (int i = 0; i < nbTab; ++i) ASSERT_TRUE(std::isfinite(Ed().fctMath[i]));
        EXPECT_EQ(Ed().fctMath[0], 30.0);
    }
}

// Every shape, action and scaling over extreme spans: finite, in range, inside the buffers.
TEST_F(Tampons, ExtremeSpansStayInRange) {
    struct Span {
        int first, last, periods;
    };
    // The waveform covers the whole code range, so adding or subtracting a large model goes past
    // both limits.
    Ramp(nbTab, -8192.0, 8191.0, Trace());
    // These include periods of a single point, with and without leftovers (8193 periods leave 8191
    // points over), and a span of only the last point.
    for (Span sp : {Span{0, 16383, 16384}, Span{0, 16383, 8193}, Span{0, 16383, 3}, Span{16383, 16383, 1},
                    Span{0, 1, 2}, Span{5, 8, 3}}) {
        for (int forme = 0; forme < 21; ++forme) {
            for (int amp : {8191, -8192, 1}) {
                SCOPED_TRACE(testing::Message() << "shape " << forme << " span " << sp.first << ".." << sp.last
                                                << " periods " << sp.periods << " amplitude " << amp);
                ASSERT_EQ(Ed().FonctionMath(forme, sp.first, sp.last, amp, -100, sp.periods), 0);
                for (int action = 0; action < 4; ++action) {
                    for (int echelle = 0; echelle < 2; ++echelle) {
                        // The combination goes to tabTemp and leaves the waveform and the model as
                        // they were, so one generated model serves all eight combinations.
                        Ed().CombineModele(action, sp.first, sp.last, echelle);
                        for (int i = 0; i < nbTab; ++i)
                            ASSERT_TRUE(std::isfinite(Ed().tabTemp[i]) && Ed().tabTemp[i] >= -8192.0 &&
                                        Ed().tabTemp[i] <= 8191.0)
                                << "action " << action << " scaling " << echelle << " point " << i;
                    }
                }
            }
        }
    }
}

TEST_F(Tampons, CombineActionsLimitAndScale) {
    // Add, no scaling: limited to 8191 in the span, the waveform elsewhere.
    Set1D(Trace(), nbTab, 8000.0);
    Ed().FonctionMath(8, 10, 19, 1000, 0, 1);
    Ed().CombineModele(1, 10, 19, 0);
    EXPECT_EQ(Ed().tabTemp[10], 8191.0);
    EXPECT_EQ(Ed().tabTemp[9], 8000.0);
    // Scaling: the largest magnitude becomes 8191.
    Ed().CombineModele(1, 10, 19, 1);
    // The factor comes from the sum before limiting, 8000 + 1000 = 9000, and applies outside the
    // span too: point 0 falls from 8000 to about 7280.9.
    EXPECT_DOUBLE_EQ(Ed().tabTemp[15], 8191.0);
    EXPECT_DOUBLE_EQ(Ed().tabTemp[0], 8000.0 * 8191.0 / 9000.0);
    // Subtract with a dominant negative part.
    Set1D(Trace(), nbTab, -1000.0);
    Ed().FonctionMath(8, 10, 19, 8191, 0, 1);
    Ed().CombineModele(2, 10, 19, 1);
    // The peak is taken by magnitude and keeps its sign: -1000 - 8191 = -9191 becomes -8191.
    EXPECT_DOUBLE_EQ(Ed().tabTemp[10], -8191.0);
    EXPECT_DOUBLE_EQ(Ed().tabTemp[0], -1000.0 * 8191.0 / 9191.0);
    // Multiply by a level of 2: the span doubles (then limited); replace leaves 0 outside.
    Ramp(nbTab, -8192.0, 8191.0, Trace());
    // The ramp rises one code a point, so point 8000 holds -192 and 8399 holds 207; doubled they
    // give -384 and 414.
    Ed().FonctionMath(8, 8000, 8399, 2, 0, 1);
    Ed().CombineModele(3, 8000, 8399, 0);
    EXPECT_DOUBLE_EQ(Ed().tabTemp[8000], 2 * Trace()[8000]);
    EXPECT_EQ(Ed().tabTemp[8399], 2 * Trace()[8399] > 8191 ? 8191.0 : 2 * Trace()[8399]);
    EXPECT_EQ(Ed().tabTemp[7999], 0.0);
    Ed().CombineModele(0, 8000, 8399, 0);
    EXPECT_EQ(Ed().tabTemp[8000], 2.0);
    // An all-zero copy scaled stays zero.
    Clear1D(Trace(), nbTab);
    // The peak is 0 here, and a scale factor of 8191 / 0 would fill the copy with NaN, which the
    // exact comparison with 0 rejects.
    Ed().FonctionMath(7, 0, 99, 1000, 0, 1);
    Ed().CombineModele(0, 0, 99, 1);
    for (int i = 0; i < nbTab; ++i) ASSERT_EQ(Ed().tabTemp[i], 0.0);
}

// Point and value are each right-aligned on five characters, enough for 16383 and -8192, so rows
// line up. Values are rounded, and -0.3 must print as 0 without a minus sign.
TEST(Tableau, RowTexts) {
    struct Cas {
        int point;
        double valeur;
        const char* texte;
    };
    for (Cas c : {Cas{7, -120.0, "    7 :  -120"}, Cas{16383, 0.0, "16383 :     0"}, Cas{3, 12.4, "    3 :    12"},
                  Cas{4, -0.3, "    4 :     0"}, Cas{5, -8192.0, "    5 : -8192"}}) {
        EXPECT_EQ(LigneTableau(c.point, c.valeur), c.texte);
        // The integer form must give the same text as the rounded double.
        EXPECT_EQ(LigneTableau(c.point, static_cast<int>(std::lround(c.valeur))), c.texte);
        EXPECT_EQ(ValeurLigne(c.texte), std::lround(c.valeur) == 0 ? 0 : std::lround(c.valeur));
    }
    // Text that is not a row reads as 0.
    EXPECT_EQ(ValeurLigne("garbage"), 0);
}

}   // namespace
