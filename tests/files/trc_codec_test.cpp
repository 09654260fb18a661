// .trc codec: word decoding, repair, reading a file, resampling, the start/width rule, the min/max view.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/trc_codec.h"
#include "temp_files.h"

namespace {

// The low 20 bits divided by 16, less 32768, give the sample: 0x000FFFFF gives 65535 - 32768 =
// 32767. 0x80000000 is the exception: its low bits are zero like those of 0x00000000, yet it
// decodes to 0.
TEST(Trc, WordDecoding) {
    EXPECT_EQ(DecodeMotTrc(0x80000000u), 0);
    EXPECT_EQ(DecodeMotTrc(0x00080000u), 0);
    EXPECT_EQ(DecodeMotTrc(0x000FFFFFu), 32767);
    EXPECT_EQ(DecodeMotTrc(0x00000000u), -32768);
    EXPECT_EQ(DecodeMotTrc(0xFFF7FFFFu), -1);   // upper 12 bits ignored, floor division
    // 0x7FFF1 is 15 below the zero point 0x80000: truncating -15 / 16 would give 0, floor gives
    // -1.
    EXPECT_EQ(DecodeMotTrc(0x0007FFF1u), -1);
    EXPECT_EQ(DecodeMotTrc(0x0007FFF0u), -1);
    EXPECT_EQ(DecodeMotTrc(0x0007FFEFu), -2);
    const unsigned char be[8] = {0x00, 0x0F, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00};   // most significant first
    int32_t out[2];
    DecodeTrc(be, 2, out);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], 0);
}

// A 34-byte header, then 4 bytes a sample, a partial last word not counted: (41 - 34) / 4 = 1. A
// size below the header gives 0, never a negative count.
TEST(Trc, SampleCountFromSize) {
    EXPECT_EQ(NbEchantillonsTrc(34 + 4 * 20000), 20000);
    for (int extra = 1; extra <= 3; ++extra) EXPECT_EQ(NbEchantillonsTrc(34 + 4 * 20000 + extra), 20000);
    EXPECT_EQ(NbEchantillonsTrc(41), 1);
    EXPECT_EQ(NbEchantillonsTrc(20), 0);
    EXPECT_EQ(NbEchantillonsTrc(34 + 4 * 3000000000LL), 3000000000LL);
}

// After sample 0, a value below -8192 takes the sample before it as already repaired, so a run of
// bad values repeats the last good one. A negative sample 0 has no predecessor and takes its value
// from further on.
TEST(Trc, Repair) {
    struct Cas {
        std::vector<int32_t> avant, apres;
    } cas[] = {
        {{-8193, -8193, 100}, {100, 100, 100}},
        {{5, -9000, -9000, 7}, {5, 5, 5, 7}},
        {{-32768, -9000, -9000}, {-32768, -32768, -32768}},   // nothing to take: sample 0 kept
        {{-5, 3}, {3, 3}},                                    // negative but in range still replaced at 0
        {{0, -8192, 9000, -32768}, {0, -8192, 9000, 9000}},   // -8192 and values above 8191 untouched
    };
    for (auto& c : cas) {
        auto v = c.avant;
        ReparerTrc(v.data(), int64_t(v.size()));
        EXPECT_EQ(v, c.apres);
    }
}

// On the ramp each value equals its index, so an output point tells which source sample was read.
class Reechantillonnage : public ::testing::Test {
protected:
    static std::vector<int32_t> Rampe(int64_t n) {
        std::vector<int32_t> v(n);
        for (int64_t i = 0; i < n; ++i) v[i] = int32_t(i);
        return v;
    }
    double out[POINTS_ARB];
};

TEST_F(Reechantillonnage, WholeTraceDecimated) {
    auto v = Rampe(20000);
    ReechantillonneTrc(v.data(), 0, 20000, out);
    for (int k = 0; k < POINTS_ARB; ++k) ASSERT_EQ(out[k], (20000 * k) / 16384);
    // 20000 * 16383 / 16384 is 19998.78, cut to 19998: the last source sample, 19999, is not
    // reached.
    EXPECT_EQ(out[16383], 19998);
}

TEST_F(Reechantillonnage, IntervalOfALongerTrace) {
    auto v = Rampe(50000);
    ReechantillonneTrc(v.data(), 1000, 20000, out);
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[16383], 1000 + 19998);
}

TEST_F(Reechantillonnage, StretchAndOneToOne) {
    auto v = Rampe(30000);
    // When stretching, the source index follows k - 1: 8192 * 2 / 16384 = 1 gives 101 at k = 3,
    // where k itself would already give 101 at k = 2. At width 16384, below, the index is k with
    // no shift.
    ReechantillonneTrc(v.data(), 100, 8192, out);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[1], 100);
    EXPECT_EQ(out[2], 100);
    EXPECT_EQ(out[3], 101);
    EXPECT_EQ(out[4], 101);
    EXPECT_EQ(out[16383], 100 + (8192 * 16382) / 16384);
    ReechantillonneTrc(v.data(), 7, 16384, out);
    for (int k = 0; k < POINTS_ARB; ++k) ASSERT_EQ(out[k], 7 + k);
    ReechantillonneTrc(v.data(), 0, 2, out);   // smallest width: never past the interval
    for (int k = 0; k < POINTS_ARB; ++k) ASSERT_LE(out[k], 1);
}

TEST_F(Reechantillonnage, IndexArithmeticStaysExactForLongTraces) {
    // w*k exceeds 32 bits here; a 32-bit product would read far outside the interval
    const int64_t n = 3000000;
    auto v = Rampe(n);
    const int64_t s = 12345, w = n - s;
    ReechantillonneTrc(v.data(), s, w, out);
    // At k = 16383 the index is 12345 + 2987472 = 2999817, still inside the trace.
    for (int k : {0, 1, 8191, 16383}) EXPECT_EQ(out[k], double(s + (w * k) / 16384)) << k;
    EXPECT_LE(out[16383], double(s + w - 1));
}

// The field just changed keeps its value and the other shrinks until s + w <= n. With n = 1000,
// 501 + 500 is one too many: width 499 if the start was changed, start 500 if the width was.
TEST(SelectionRule, OtherFieldGivesWay) {
    struct Cas {
        int64_t n, s, w;
        bool debutChange;
        int64_t sAttendu, wAttendu;
    } cas[] = {
        {1000, 998, 1000, true, 998, 2},     // start to n-2 with the whole width: width 2
        {1000, 5, 1000, false, 0, 1000},     // width n with start 5: start 0
        {1000, 10, 500, true, 10, 500},      // fits: nothing changes
        {1000, 500, 500, false, 500, 500},   // s + w = n exactly fits
        {1000, 501, 500, true, 501, 499},  {1000, 501, 500, false, 500, 500},
    };
    for (const auto& c : cas) {
        int64_t s = c.s, w = c.w;
        RegleDebutLargeur(c.n, &s, &w, c.debutChange);
        EXPECT_EQ(s, c.sAttendu);
        EXPECT_EQ(w, c.wAttendu);
    }
}

TEST(SelectionView, MinMaxKeepsEveryExtremum) {
    std::vector<int32_t> v(1000000, 0);
    v[123457] = 30000;
    v[999998] = -30000;
    std::vector<double> x, y;
    VueDecimee(v.data(), 0, 999999, 2000, &x, &y);
    // At most a minimum and a maximum for each of the 2000 divisions, hence 4000 points.
    EXPECT_LE(x.size(), size_t(4000));
    EXPECT_NE(std::find(y.begin(), y.end(), 30000.0), y.end());
    EXPECT_NE(std::find(y.begin(), y.end(), -30000.0), y.end());
    EXPECT_TRUE(std::is_sorted(x.begin(), x.end()));
    EXPECT_EQ(x.front(), 0);
    // Both bounds are included, so 123460 - 123450 + 1 = 11 points, and the peak at 123457 is
    // y[7]. The vectors are refilled, not appended to.
    VueDecimee(v.data(), 123450, 123460, 2000, &x, &y);   // short interval: every sample
    ASSERT_EQ(x.size(), size_t(11));
    EXPECT_EQ(y[7], 30000);
}

TEST(Trc, ReadFromFile) {
    QTemporaryDir d;
    const std::string entete(34, 'h');
    // words: -32768 (repaired from the next), 32767, the 0x80000000 marker (0), then 3 stray bytes
    const std::string mots(
        "\x00\x00\x00\x00"
        "\x00\x0F\xFF\xFF"
        "\x80\x00\x00\x00"
        "xyz",
        15);
    Echantillons a;
    // -1 is no possible count, so the cases below can show that a failed read leaves n alone.
    int64_t n = -1;
    ASSERT_EQ(LitTrc(Ecrit(d, "t.trc", entete + mots), &a, &n), TRC_OK);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(a[0], 32767);
    EXPECT_EQ(a[1], 32767);
    EXPECT_EQ(a[2], 0);
    // Seven bytes after the header hold one whole sample, and a single sample is refused as a
    // format error, just like none.
    struct Cas {
        std::string path;
        int attendu;
    } cas[] = {
        {d.filePath("missing.trc").toStdString(), TRC_ERR_ABSENT},
        {Ecrit(d, "header.trc", entete), TRC_ERR_FORMAT},
        {Ecrit(d, "one.trc", entete + std::string(7, '\0')), TRC_ERR_FORMAT},
    };
    for (const auto& c : cas) {
        n = -1;
        EXPECT_EQ(LitTrc(c.path, &a, &n), c.attendu) << c.path;
        EXPECT_EQ(n, -1) << c.path;
    }
}

}   // namespace
