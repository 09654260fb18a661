// The waveform's rules: limits, the word a store transfer sends, the code the generator keeps, volts,
// seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/waveform.h"

namespace {

using core::Waveform;

// Each value goes through separate rules: limit clamps and keeps the fraction, while wireWord
// truncates and keeps the low 14 bits without clamping. storedCode reads those 14 bits back as a
// signed number, and volts starts from that code.
TEST(Waveform, RulesForEachValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Cas {
        double value, limited;
        int word, code;
        double volts;   // played at 2 Vpp, offset 0.5 V
    };
    // -100.9 is cut to -100 and sent as 16384 - 100 = 0x3F9C. -9000 gives 16384 - 9000 = 7384,
    // which is below 8192 and so comes back positive. At 2 Vpp one code is worth 1 / 8191 V, added
    // to the 0.5 V offset.
    const Cas cas[] = {
        {0.0, 0.0, 0x0000, 0, 0.5},
        {-0.0, -0.0, 0x0000, 0, 0.5},
        {8191.0, 8191.0, 0x1FFF, 8191, 1.5},
        {-8192.0, -8192.0, 0x2000, -8192, 0.5 - 8192.0 / 8191.0},
        {-1.0, -1.0, 0x3FFF, -1, 0.5 - 1.0 / 8191.0},
        {100.9, 100.9, 100, 100, 0.5 + 100.0 / 8191.0},   // truncated toward zero
        {-100.9, -100.9, 0x3F9C, -100, 0.5 - 100.0 / 8191.0},
        {8192.0, 8191.0, 0x2000, -8192, 0.5 - 8192.0 / 8191.0},   // sent as is: wraps
        {16384.0 + 5.0, 8191.0, 5, 5, 0.5 + 5.0 / 8191.0},
        {-9000.0, -8192.0, 0x1CD8, 7384, 0.5 + 7384.0 / 8191.0},
        {nan, 0.0, 0, 0, 0.5},
        {inf, 8191.0, 0, 0, 0.5},
        {-inf, -8192.0, 0, 0, 0.5},
        {1e300, 8191.0, 0, 0, 0.5},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.value);
        const double l = Waveform::limit(c.value);
        EXPECT_EQ(l, c.limited);
        // 0.0 and -0.0 compare equal, so the sign has to be checked by itself.
        EXPECT_EQ(std::signbit(l), std::signbit(c.limited));
        EXPECT_EQ(Waveform::wireWord(c.value), c.word);
        EXPECT_EQ(Waveform::storedCode(c.value), c.code);
        EXPECT_NEAR(Waveform::volts(c.value, 2.0, 0.5), c.volts, 1e-12);
        // Back from volts: the stored code again.
        EXPECT_NEAR(Waveform::fromVolts(Waveform::volts(c.value, 2.0, 0.5), 2.0, 0.5), c.code, 1e-9);
    }
    EXPECT_EQ(Waveform::fromVolts(1.0, 0.0, 0.0), 0.0);   // no amplitude: no division
}

// A period holds 16384 points, so seconds is point / (16384 * frequency): 8192 points at 1 Hz last
// 0.5 s. Points before the start give negative times. A frequency that is zero, negative, infinite
// or NaN gives 0.
TEST(Waveform, PointsAndSeconds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Cas {
        double frequency, point, seconds;
    };
    const Cas cas[] = {
        {1000.0, 16384.0, 1e-3},   // one period
        {1000.0, 1.0, 1.0 / 16384000.0},
        {1.0, 8192.0, 0.5},
        {1e6, 0.5, 0.5 / 16384e6},
        {50e6, 16383.0, 16383.0 / (16384.0 * 50e6)},
        {1000.0, -16384.0, -1e-3},
        {0.0, 100.0, 0.0},   // no frequency: no time, no division
        {-5.0, 100.0, 0.0},
        {inf, 100.0, 0.0},
        {nan, 100.0, 0.0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.frequency);
        EXPECT_DOUBLE_EQ(Waveform::seconds(c.point, c.frequency), c.seconds);
        EXPECT_DOUBLE_EQ(Waveform::pointDuration(c.frequency), Waveform::seconds(1.0, c.frequency));
        // No row has point 0, so a time of 0 marks an unusable frequency. The other rows must
        // convert back to their point.
        if (c.seconds != 0.0)
            EXPECT_DOUBLE_EQ(Waveform::points(c.seconds, c.frequency), c.point);
        else
            EXPECT_EQ(Waveform::points(1.0, c.frequency), 0.0);
    }
    // A capture's interval played at its own speed.
    EXPECT_DOUBLE_EQ(Waveform::frequencyFor(10000, 1e-6), 100.0);   // 10 ms
    // The frequency is 1 / (count * step), here 1 / (16384 / 48000), about 2.93 Hz.
    EXPECT_DOUBLE_EQ(Waveform::frequencyFor(16384, 1.0 / 48000), 48000.0 / 16384);
    EXPECT_EQ(Waveform::frequencyFor(0, 1e-6), 0.0);
    EXPECT_EQ(Waveform::frequencyFor(100, 0.0), 0.0);
    EXPECT_EQ(Waveform::frequencyFor(100, -1e-6), 0.0);
    EXPECT_EQ(Waveform::frequencyFor(100, nan), 0.0);
    // The step is positive and passes a plain sign check, but 1 / 2e-320 exceeds the largest
    // double, and the infinite result must become 0.
    EXPECT_EQ(Waveform::frequencyFor(2, 1e-320), 0.0);   // beyond any double
}

// CH1 (±10 V) at 20 V peak to peak: half the codes fit with 5 V of offset.
TEST(Waveform, WhatWouldNotPlayAsDrawn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double v[] = {-9000, 9000, 4095, 4096, 4096.9, nan, -8192, 0};
    struct Cas {
        double offset;
        Waveform::Clipping attendu;
    };
    // The four counts are above the codes, below the codes, above the peak and below the peak. One
    // code is worth 10 / 8191 V, so with 5 V of offset 4095 plays at 9.9994 V and 4096 at 10.0006
    // V. A point can count twice: 9000 is past the codes and, once limited, past the peak too. NaN
    // plays as code 0 and is not counted.
    const Cas cas[] = {
        {5.0, {1, 1, 3, 0}},    // 9000 (limited to 8191), 4096 and 4096.9 (sent as 4096) above 10 V
        {-5.0, {1, 1, 0, 2}},   // -9000 (limited to -8192) and -8192 below -10 V
        {0.0, {1, 1, 0, 2}},    // -8192 is -10.0012 V: 8191 reaches 10 V, -8192 one code further
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(Waveform::clipping(v, 8, 20.0, c.offset, 10.0), c.attendu);
    }
    EXPECT_EQ(Waveform::clipping(v + 2, 2, 2.0, 0.0, 10.0), Waveform::Clipping{});
}

// Counted by ranges of codes, as the output of each code says: every code and a fraction beside it.
TEST(Waveform, ClippingAgreesWithTheVoltsOfEachCode) {
    // Amplitude, offset and peak. The settings include no amplitude, a negative one that turns the
    // order of the voltages round, and offsets that are beyond the peak by themselves.
    const double reglages[][3] = {{20.0, 0.0, 10.0}, {20.0, 5.0, 10.0}, {6.0, 1.0, 3.0},   {0.0, 11.0, 10.0},
                                  {0.0, -3.0, 2.0},  {-4.0, 1.0, 2.0},  {2.0, 12.0, 10.0}, {0.02, 0.0, 0.001}};
    for (const auto& r : reglages) {
        SCOPED_TRACE(testing::Message() << r[0] << " Vpp, " << r[1] << " V, ±" << r[2] << " V");
        int haut = 0, bas = 0;
        std::vector<double> v;
        for (int code = -8192; code <= 8191; ++code)
            for (double f : {0.0, 0.5, -0.5}) {
                // The halves fall between codes and, at the ends, just outside them: 8191.5 and
                // -8192.5 are limited before their voltage is taken.
                const double x = code + f;
                v.push_back(x);
                const double u = Waveform::volts(Waveform::limit(x), r[0], r[1]);
                // The comparison is strict, so a voltage equal to the peak does not clip.
                haut += u > r[2];
                bas += u < -r[2];
            }
        const Waveform::Clipping c = Waveform::clipping(v.data(), int(v.size()), r[0], r[1], r[2]);
        EXPECT_EQ(c.aboveVolts, haut);
        EXPECT_EQ(c.belowVolts, bas);
    }
}

TEST(Waveform, ClippedPointsAsRuns) {
    const double v[] = {0, 9000, 8191, 0, 5000, 5000, 0, 5000};
    Waveform::Runs runs{{7, 7}};   // emptied first
    // At 2 Vpp with 0.5 V of offset, 5000 plays at 1.11 V, above the 1 V peak. Five points exceed
    // it, and 9000 also counts as past the codes.
    EXPECT_EQ(Waveform::clipping(v, 8, 2.0, 0.5, 1.0, &runs), (Waveform::Clipping{1, 0, 5, 0}));
    // Each run gives its first and last index, both included. The last one is still open when the
    // data ends and must be closed there.
    EXPECT_EQ(runs, (Waveform::Runs{{1, 2}, {4, 5}, {7, 7}}));
    EXPECT_EQ(Waveform::clipping(v, 1, 2.0, 0.5, 1.0, &runs), Waveform::Clipping{});
    EXPECT_TRUE(runs.empty());
}

// The codes that play within the channel's peak: none clip, the next one out does.
TEST(Waveform, PlayableCodes) {
    struct Cas {
        const char* nom;
        double amplitude, offset, peak;
        bool rendu;
        int lo, hi;
    };
    // The bounds are the outermost codes whose voltage stays within the peak. For 6 V and 1 V of
    // offset, code 5460 gives 1 + 3 * 5460 / 8191 = 2.9998 V, while 5461 passes 3 V. With no
    // amplitude every code plays at the offset, so either all fit or none does.
    const Cas cas[] = {
        {"small amplitude: every code", 1.0, 0.0, 10.0, true, -8192, 8191},
        {"full scale at 20 V: -8192 is past -10 V", 20.0, 0.0, 10.0, true, -8191, 8191},
        {"offset 5 V: the upper quarter is cut", 20.0, 5.0, 10.0, true, -8192, 4095},
        {"offset -5 V", 20.0, -5.0, 10.0, true, -4095, 8191},
        {"CH2 3 V at 6 V amplitude and 1 V offset", 6.0, 1.0, 3.0, true, -8192, 5460},
        {"no amplitude, offset within", 0.0, 2.0, 10.0, true, -8192, 8191},
        {"no amplitude, offset beyond", 0.0, 11.0, 10.0, false, 0, 0},
        {"offset beyond by more than the amplitude", 2.0, 12.0, 10.0, false, 0, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        int lo = 0, hi = 0;
        ASSERT_EQ(Waveform::playableCodes(c.amplitude, c.offset, c.peak, &lo, &hi), c.rendu);
        // A refusal gives no bounds to check.
        if (!c.rendu) continue;
        EXPECT_EQ(lo, c.lo);
        EXPECT_EQ(hi, c.hi);
        const double bornes[] = {double(lo), double(hi)};
        EXPECT_EQ(Waveform::clipping(bornes, 2, c.amplitude, c.offset, c.peak), Waveform::Clipping{});
        // One step further out on each side must count once: as past the codes when the bound is
        // the end of the codes, as past the peak otherwise.
        const double dehors[] = {double(lo) - 1, double(hi) + 1};
        const Waveform::Clipping d = Waveform::clipping(dehors, 2, c.amplitude, c.offset, c.peak);
        EXPECT_EQ(d.aboveCodes + d.aboveVolts, 1);
        EXPECT_EQ(d.belowCodes + d.belowVolts, 1);
    }
}

// A new waveform starts at 0 throughout, and equality looks at the points: changing the last one
// is enough to differ.
TEST(Waveform, HoldsSixteenThousandPointsAtZero) {
    Waveform w;
    EXPECT_EQ(Waveform::size(), 16384);
    for (int i = 0; i < Waveform::size(); ++i) ASSERT_EQ(w[i], 0.0);
    w[16383] = 5.0;
    EXPECT_FALSE(w == Waveform());
}

}   // namespace
