// The loop seam: its step, its slopes, the verdict, and the smoothing that must clear it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/frequences.h"

namespace {

constexpr int N = core::kPoints;
constexpr double SEUIL_DEFAUT = 1.0;   // % of full scale, the spectrum window's default
constexpr int POINTS_DEFAUT = 64;      // points to smooth, its default
const double PI = std::acos(-1.0);

using Onde = std::vector<double>;

// Codes as a waveform holds them: whole numbers.
Onde Forme(const std::function<double(int)>& f) {
    Onde v(N);
    for (int i = 0; i < N; ++i) v[size_t(i)] = std::nearbyint(f(i));
    return v;
}

struct Cas {
    const char* nom;
    Onde onde;
    int verdict;   // 0 continuous, 1 the loop jumps, 2 the slope breaks
};

std::vector<Cas> Seams() {
    return {
        {"continuous sine", Forme([](int i) { return 8000 * std::sin(2 * PI * i / N); }), 0},
        {"continuous sine, 40 cycles", Forme([](int i) { return 3000 * std::sin(2 * PI * 40 * i / N); }), 0},
        {"half-cycle sine: no step, the slope reverses", Forme([](int i) { return 8000 * std::sin(PI * i / N); }), 2},
        {"half-cycle sine, small", Forme([](int i) { return -1000 * std::sin(PI * i / N); }), 2},
        {"step", Forme([](int i) { return i < N / 2 ? 4000.0 : -4000.0; }), 1},
        {"ramp", Forme([](int i) { return -8192.0 + i * 16383.0 / (N - 1); }), 1},
        // The waveform's own corners are as sharp as the seam's: nothing to say about the slope.
        {"triangle with its corner on the seam", Forme([](int i) {
             return i < N / 2 ? -8000 + 16000.0 * i / (N / 2) : 8000 - 16000.0 * (i - N / 2) / (N / 2);
         }),
         0},
        {"half-wave sine (flat half)", Forme([](int i) { return i < N / 2 ? 8000 * std::sin(2 * PI * i / N) : 0.0; }),
         0},
        {"flat", Onde(N, 123.0), 0},
    };
}

TEST(Joint, VerdictOfEachSeam) {
    for (const Cas& c : Seams()) {
        SCOPED_TRACE(c.nom);
        const Joint j = MesureJoint(c.onde.data(), N);
        EXPECT_EQ(j.saut, c.onde[0] - c.onde[N - 1]);
        EXPECT_NEAR(j.pourcent, std::fabs(j.saut) * 100.0 / 16383.0, 1e-12);
        EXPECT_EQ(VerdictJoint(j, SEUIL_DEFAUT), c.verdict)
            << "step " << j.pourcent << " %, slopes " << j.penteAvant << " / " << j.penteApres << ", change " << j.coude
            << " against " << j.coudeInterieur << " inside";
    }
    // The half-cycle sine: its slope runs down into the seam and up out of it.
    const Joint j = MesureJoint(Seams()[2].onde.data(), N);
    EXPECT_LT(j.penteAvant, -1.0);
    EXPECT_GT(j.penteApres, 1.0);
    // The threshold bears on the step only.
    EXPECT_EQ(VerdictJoint(MesureJoint(Seams()[4].onde.data(), N), 50.0), 0);
    EXPECT_EQ(VerdictJoint(j, 50.0), 2);
}

// Smooth seam with the window's defaults clears the warning it was pressed for, and touches only
// the points it names.
TEST(Joint, DefaultSmoothingClearsItsOwnWarning) {
    for (const Cas& c : Seams()) {
        SCOPED_TRACE(c.nom);
        Onde v = c.onde;
        LisseJoint(v.data(), N, POINTS_DEFAUT);
        const Joint j = MesureJoint(v.data(), N);
        EXPECT_EQ(VerdictJoint(j, SEUIL_DEFAUT), 0)
            << "step " << j.pourcent << " %, slopes " << j.penteAvant << " / " << j.penteApres << ", change " << j.coude
            << " against " << j.coudeInterieur << " inside";
        EXPECT_TRUE(std::equal(v.begin(), v.end() - POINTS_DEFAUT, c.onde.begin()));
        for (double x : v) {
            EXPECT_EQ(x, std::nearbyint(x));
            EXPECT_TRUE(x >= -8192 && x <= 8191);
        }
    }
    // Not by hiding the corner in a worse bend: across the half-cycle sine's seam the slope now runs on.
    Onde v = Seams()[2].onde;
    LisseJoint(v.data(), N, POINTS_DEFAUT);
    const Joint j = MesureJoint(v.data(), N);
    EXPECT_NEAR(j.penteAvant, j.penteApres, 0.25);
    EXPECT_GT(j.penteApres, 1.0);
}

TEST(Joint, SmoothingOfShortLoops) {
    struct Petit {
        Onde onde;
        int points;
        Onde lisse;
    } const cas[] = {
        {{100, 0, 0, 0, 0, -100}, 0, {100, 0, 0, 0, 0, -100}},   // nothing asked
        // A cubic from the point before to the first, leaving and arriving flat as the points either
        // side run.
        {{100, 0, 0, 0, 0, -100}, 1, {100, 0, 0, 0, 0, 50}},
        // A glitch on the first point does not bend the curve: the slope is taken after it.
        {{100, 0, 1, 2, 3, 4, 5, 6, 7, -90}, 1, {100, 0, 1, 2, 3, 4, 5, 6, 7, 54}},
        // With room, the last points lie on the line the loop leaves on (+1 per point), drawn back.
        {{100, 0, 1, 2, 3, 4, 5, 6, 7, -90}, 4, {100, 0, 1, 2, 3, 4, 29, 73, 98, 99}},
        {{0, 1, 2, 3}, 99, {0, 0, -1, -1}},                                     // at most all but the first
        {{8191, 7191, 7191, 8191, -8000}, 1, {8191, 7191, 7191, 8191, 8191}},   // limited to the range
    };
    for (const Petit& c : cas) {
        Onde v = c.onde;
        LisseJoint(v.data(), int(v.size()), c.points);
        EXPECT_EQ(v, c.lisse) << c.points;
    }
    // Too short to measure slopes: the step alone.
    const double deux[] = {5, -5};
    const Joint j = MesureJoint(deux, 2);
    EXPECT_EQ(j.saut, 10);
    EXPECT_FALSE(j.penteRompue);
}

}   // namespace
