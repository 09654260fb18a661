// The array functions.
#include <gtest/gtest.h>

#include <vector>

#include "platform/analysis/analysis.h"

namespace {

// Checks the array functions on small inputs with results worked by hand, and the noise generator
// by its bounds, mean and repeatability.
TEST(Analyse, RampShiftMaxMinSinc) {
    double r[4];
    ASSERT_EQ(Ramp(4, 0.0, 30.0, r), 0);
    EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>{0, 10, 20, 30}));
    double un = -1.0;
    // One point leaves no interval to divide, so the start value is expected.
    ASSERT_EQ(Ramp(1, 7.0, 9.0, &un), 0);
    EXPECT_EQ(un, 7.0);

    double s[5] = {1, 2, 3, 4, 5};
    // With source and destination the same, a plain forward copy would smear the 1 along the
    // array.
    Shift(s, 5, 1, s);   // in place
    EXPECT_EQ(std::vector<double>(s, s + 5), (std::vector<double>{0, 1, 2, 3, 4}));

    const double v[5] = {0.5, -3.25, 7.75, 7.75, -3.25};
    double mx = 0, mn = 0;
    int imx = -1, imn = -1;
    ASSERT_EQ(MaxMin1D(v, 5, &mx, &imx, &mn, &imn), 0);
    EXPECT_EQ(mx, 7.75);
    EXPECT_EQ(mn, -3.25);
    // Each extreme occurs twice (7.75 at 2 and 3, -3.25 at 1 and 4), so either index passes.
    EXPECT_EQ(v[imx], 7.75);
    EXPECT_EQ(v[imn], -3.25);

    double c[3];
    Sinc(3, 2.0, 1.0, 1.0, c);
    EXPECT_DOUBLE_EQ(c[1], 2.0);
    EXPECT_NEAR(c[0], 0.0, 1e-12);

    double p[6];
    Pulse(6, 4.0, 2, 3, p);
    EXPECT_EQ(std::vector<double>(p, p + 6), (std::vector<double>{0, 0, 4, 4, 4, 0}));
    EXPECT_LT(Copy1D(nullptr, 3, p), 0);
}

TEST(Analyse, WhiteNoiseUniformAndContinuing) {
    std::vector<double> a(4000), b(4000);
    WhiteNoise(4000, 100.0, -1, a.data());
    WhiteNoise(4000, 100.0, -1, b.data());
    EXPECT_NE(a, b);
    double somme = 0;
    for (double x : a) {
        ASSERT_GE(x, -100.0);
        ASSERT_LE(x, 100.0);
        somme += x;
    }
    // Uniform values within 100 of zero have a standard deviation near 57.7, so the mean of 4000
    // has about 0.91; 5.0 is over five times that.
    EXPECT_NEAR(somme / a.size(), 0.0, 5.0);
    WhiteNoise(4000, 100.0, 42, a.data());
    WhiteNoise(4000, 100.0, 42, b.data());
    EXPECT_EQ(a, b);
}

}   // namespace
