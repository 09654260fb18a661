// An interval brought to 16384 points: each kernel against its formula computed here tap by tap,
// then what a user hears of it: tones in the band kept, tones past the band not folded back, the
// interval looping onto its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "core/reechantillonnage.h"
#include "core/trc_codec.h"
#include "core/waveform.h"

namespace {

using core::kPoints;
using core::Reechantillonnage;
constexpr double PI = std::numbers::pi;

// Band-limited value at position x of the looping interval a, straight from the definition.
double SincDirect(const std::vector<int32_t>& a, double x) {
    const double w = double(a.size());
    const double b = std::min(1.0, kPoints / w);
    const double r = core::kLobesSinc / b;
    double somme = 0, poids = 0;
    for (double j = std::floor(x - r); j <= std::ceil(x + r); j += 1.0) {
        const double t = j - x;
        if (std::fabs(t) >= r) continue;
        const double fenetre = 0.42 + 0.5 * std::cos(PI * t / r) + 0.08 * std::cos(2 * PI * t / r);
        const double h = b * (t == 0 ? 1.0 : std::sin(PI * b * t) / (PI * b * t)) * fenetre;
        const int64_t i = ((int64_t(j) % int64_t(w)) + int64_t(w)) % int64_t(w);
        somme += a[size_t(i)] * h;
        poids += h;
    }
    return somme / poids;
}

double LineaireDirect(const std::vector<int32_t>& a, double x) {
    const size_t j = size_t(std::floor(x)), suivant = (j + 1) % a.size();
    return a[j] + (x - double(j)) * (a[suivant] - a[j]);
}

// A step, a slow and a fast tone: every kind of content the table has to follow.
std::vector<int32_t> Melange(int64_t w) {
    std::vector<int32_t> a(static_cast<size_t>(w));
    for (int64_t i = 0; i < w; ++i) {
        const double x = double(i) / double(w);
        const double v = (x < 0.3 ? 3000.0 : -2000.0) + 2500.0 * std::sin(2 * PI * 3 * x) +
                         1500.0 * std::sin(2 * PI * 0.37 * double(i));
        a[size_t(i)] = int32_t(std::lround(v));
    }
    return a;
}

std::vector<int32_t> Ton(int64_t w, std::initializer_list<std::pair<double, double>> tons) {
    std::vector<int32_t> a(static_cast<size_t>(w));
    for (int64_t i = 0; i < w; ++i) {
        double v = 0;
        for (auto [cycles, amplitude] : tons) v += amplitude * std::sin(2 * PI * cycles * double(i) / double(w));
        a[size_t(i)] = int32_t(std::lround(v));
    }
    return a;
}

TEST(Reechantillonnage, KernelsMatchTheirFormulas) {
    for (int64_t w : {2, 3, 1000, 16383, 16384, 16385, 50000, 200003}) {
        SCOPED_TRACE(w);
        const std::vector<int32_t> a = Melange(w);
        std::vector<double> lin(kPoints), sinc(kPoints);
        core::InterpoleLineaire(a.data(), w, lin.data());
        core::InterpoleSinc(a.data(), w, sinc.data());
        double ecartLin = 0, ecartSinc = 0;
        for (int k = 0; k < kPoints; k += (w > 20000 ? 7 : 1)) {
            const double x = double(k) * double(w) / kPoints;
            ecartLin = std::max(ecartLin, std::fabs(lin[size_t(k)] - LineaireDirect(a, x)));
            ecartSinc = std::max(ecartSinc, std::fabs(sinc[size_t(k)] - SincDirect(a, x)));
        }
        EXPECT_LT(ecartLin, 1e-9);
        EXPECT_LT(ecartSinc, 0.02);   // codes: the table read between its entries
    }
}

TEST(Reechantillonnage, WhatReachesTheOutput) {
    std::vector<double> out(kPoints);
    auto ecartAuTon = [&](double cycles, double amplitude) {
        double e = 0;
        for (int k = 0; k < kPoints; ++k)
            e = std::max(e, std::fabs(out[size_t(k)] - amplitude * std::sin(2 * PI * cycles * k / kPoints)));
        return e;
    };
    // Upsampled: a tone of 5 cycles over 1000 samples comes out whole, by either kernel.
    const std::vector<int32_t> lent = Ton(1000, {{5, 8000}});
    core::Reechantillonne(lent.data(), 0, 1000, Reechantillonnage::Lineaire, out.data());
    EXPECT_LT(ecartAuTon(5, 8000), 2.5);   // the chord's sag, 1 code, and two roundings
    core::Reechantillonne(lent.data(), 0, 1000, Reechantillonnage::Sinc, out.data());
    EXPECT_LT(ecartAuTon(5, 8000), 1.5);
    // Downsampled 100000 -> 16384: 100 cycles kept, 12000 cycles (past the 8192 the output holds)
    // removed by the band-limited kernel, folded back to 4384 cycles by picking.
    const std::vector<int32_t> riche = Ton(100000, {{100, 4000}, {12000, 4000}});
    core::Reechantillonne(riche.data(), 0, 100000, Reechantillonnage::Sinc, out.data());
    EXPECT_LT(ecartAuTon(100, 4000), 4.0);
    core::Reechantillonne(riche.data(), 0, 100000, Reechantillonnage::Choix, out.data());
    EXPECT_GT(ecartAuTon(100, 4000), 3000.0);

    // A level stays that level; 16384 samples are copied.
    const std::vector<int32_t> plat(70001, -1234);
    core::Reechantillonne(plat.data(), 0, 70001, Reechantillonnage::Sinc, out.data());
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](double v) { return v == -1234.0; }));
    const std::vector<int32_t> juste = Melange(kPoints);
    for (Reechantillonnage m : {Reechantillonnage::Choix, Reechantillonnage::Lineaire, Reechantillonnage::Sinc}) {
        core::Reechantillonne(juste.data(), 0, kPoints, m, out.data());
        EXPECT_TRUE(std::equal(out.begin(), out.end(), juste.begin()));
    }
}

TEST(Reechantillonnage, IntervalLoopsAndValuesAreCodes) {
    std::vector<double> out(kPoints);
    // Two samples from 5 on: the second half of the period goes from the last sample back to the first.
    const std::vector<int32_t> a = {9, 9, 9, 9, 9, 0, 8000, 9};
    core::Reechantillonne(a.data(), 5, 2, Reechantillonnage::Lineaire, out.data());
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[4096], 4000);
    EXPECT_EQ(out[8192], 8000);
    EXPECT_EQ(out[12288], 4000);
    EXPECT_EQ(out[16383], 1);   // 8000 / 8192, rounded
    // The band-limited kernel goes through the samples.
    core::Reechantillonne(a.data(), 5, 2, Reechantillonnage::Sinc, out.data());
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[8192], 8000);

    // Full-scale square: the kernel overshoots, the values are limited and whole.
    std::vector<int32_t> carre(3000);
    for (size_t i = 0; i < carre.size(); ++i) carre[i] = i % 1000 < 500 ? 8191 : -8192;
    core::Reechantillonne(carre.data(), 0, 3000, Reechantillonnage::Sinc, out.data());
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 8191.0);
    EXPECT_EQ(*std::min_element(out.begin(), out.end()), -8192.0);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](double v) { return v == std::nearbyint(v); }));

    // Picking is the .trc rule, samples as they are.
    std::vector<double> trc(kPoints);
    for (int64_t w : {2, 5000, 20000}) {
        std::vector<int32_t> grand = Melange(w + 3);
        grand[3] = 30000;   // beyond the codes: picking keeps it
        core::Reechantillonne(grand.data(), 3, w, Reechantillonnage::Choix, out.data());
        ReechantillonneTrc(grand.data(), 3, w, trc.data());
        EXPECT_EQ(out, trc);
        EXPECT_EQ(out[0], 30000.0);
    }
}

// The method a file gets unless the user picks another: by its extension alone, in any case.
TEST(Reechantillonnage, DefaultFollowsTheFileKind) {
    using core::Reechantillonnage;
    struct Cas {
        const char* chemin;
        Reechantillonnage attendu;
    } const cas[] = {
        {"/data/c1.trc", Reechantillonnage::Choix},  {"C1.TRC", Reechantillonnage::Choix},
        {"capture.Trc", Reechantillonnage::Choix},   {"/data/c1.csv", Reechantillonnage::Lineaire},
        {"son.wav", Reechantillonnage::Lineaire},    {"/traces.trc/mesure.csv", Reechantillonnage::Lineaire},
        {"c1.trc.csv", Reechantillonnage::Lineaire}, {"trc", Reechantillonnage::Lineaire},
        {"c1.trcx", Reechantillonnage::Lineaire},    {"", Reechantillonnage::Lineaire},
    };
    for (const Cas& c : cas) EXPECT_EQ(core::ReechantillonnageDefaut(c.chemin), c.attendu) << c.chemin;
}

}   // namespace
