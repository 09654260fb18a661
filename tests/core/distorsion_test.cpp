// Spectrum measurements on waveforms of known content: tones at chosen lines and levels.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/frequences.h"

namespace {

using core::kPoints;

struct Ton {
    int raie;
    double amplitude;   // codes
};

std::vector<double> Tons(std::initializer_list<Ton> tons, bool codes = false) {
    std::vector<double> v(kPoints, 0.0);
    for (int i = 0; i < kPoints; ++i) {
        for (const Ton& t : tons) v[size_t(i)] += t.amplitude * std::sin(2 * std::numbers::pi * t.raie * i / kPoints);
        if (codes) v[size_t(i)] = std::nearbyint(v[size_t(i)]);
    }
    return v;
}

MesuresSpectre Mesure(const std::vector<double>& v) {
    std::vector<double> db(NB_RAIES);
    CalculeSpectre(v.data(), db.data());
    return MesureSpectre(db.data());
}

TEST(MesuresSpectre, KnownTones) {
    struct Cas {
        const char* nom;
        std::vector<double> v;
        int fondamentale, harmoniques;
        double thd, snr, sfdr;   // dB
    };
    const double A = 8000;
    const Cas cas[] = {
        // 1 % third harmonic: -40 dB, the harmonic the strongest spur; no other line
        {"sine, 1 % H3", Tons({{7, A}, {21, A / 100}}), 7, 9, -40, 150, 40},
        // rounded to codes: the rounding's noise, a twelfth of a code squared, against A^2 / 2
        {"the same in codes", Tons({{7, A}, {21, A / 100}}, true), 7, 9, -40, 10 * std::log10(6 * A * A), 40},
        // a spur 60 dB down, not a harmonic: noise, not distortion
        {"spur -60 dBc", Tons({{7, A}, {21, A / 100}, {1001, A / 1000}}), 7, 9, -40, 60, 40},
        {"spur above the harmonic", Tons({{7, A}, {21, A / 10000}, {1001, A / 1000}}), 7, 9, -80, 60, 60},
        {"two spurs: their powers add", Tons({{7, A}, {14, A / 100}, {1001, A / 1000}, {3000, A / 1000}}), 7, 9, -40,
         60 - 10 * std::log10(2.0), 40},
        // harmonic 2 of line 5000 is line 10000, folded to 16384 - 10000
        {"folded harmonic", Tons({{5000, A}, {6384, A / 100}}), 5000, 9, -40, 150, 40},
        // line 4096: harmonics fall on 8192, then on the fundamental and on DC: one counted
        {"quarter rate", Tons({{4096, A}, {1001, A / 1000}}), 4096, 1, -150, 60, 60},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const MesuresSpectre m = Mesure(c.v);
        EXPECT_EQ(m.fondamentale, c.fondamentale);
        EXPECT_NEAR(m.niveau, 20 * std::log10(A / 8191), 1e-4);
        EXPECT_EQ(m.harmoniques, c.harmoniques);
        if (c.thd > -100) {
            EXPECT_NEAR(m.thd, c.thd, 0.1);
            EXPECT_NEAR(m.thdPourcent, 100 * std::pow(10, c.thd / 20), 0.01);
        } else {
            EXPECT_LT(m.thd, -100);
        }
        if (c.snr > 100)
            EXPECT_GT(m.snr, c.snr);   // nothing but the arithmetic's own noise
        else
            EXPECT_NEAR(m.snr, c.snr, c.snr > 80 ? 0.5 : 0.1);   // rounding's noise is only nearly uniform
        EXPECT_NEAR(m.sfdr, c.sfdr, 0.1);
    }
}

TEST(MesuresSpectre, NothingToMeasure) {
    const std::vector<std::vector<double>> rien = {std::vector<double>(kPoints, 0.0),
                                                   std::vector<double>(kPoints, 1000.0)};   // DC only
    for (const auto& v : rien) {
        const MesuresSpectre m = Mesure(v);
        EXPECT_EQ(m.fondamentale, 0);
        EXPECT_TRUE(std::isnan(m.thd) && std::isnan(m.snr) && std::isnan(m.sfdr) && std::isnan(m.niveau));
    }
    // At the last line every harmonic folds onto DC or onto itself: no distortion to measure.
    std::vector<double> nyquist(kPoints);
    for (int i = 0; i < kPoints; ++i) nyquist[size_t(i)] = i % 2 ? -4000 : 4000;
    const MesuresSpectre m = Mesure(nyquist);
    EXPECT_EQ(m.fondamentale, NB_RAIES - 1);
    EXPECT_EQ(m.harmoniques, 0);
    EXPECT_TRUE(std::isnan(m.thd));
}

TEST(MesuresSpectre, CrestFactor) {
    std::vector<double> pic(kPoints, 0.0);
    pic[100] = -5000;
    std::vector<double> carre(kPoints);
    for (int i = 0; i < kPoints; ++i) carre[size_t(i)] = i < kPoints / 2 ? 8191 : -8191;
    const std::vector<double> sinus = Tons({{3, 8000}});
    EXPECT_NEAR(FacteurCrete(sinus.data(), kPoints), std::sqrt(2.0), 1e-9);
    EXPECT_DOUBLE_EQ(FacteurCrete(carre.data(), kPoints), 1.0);
    EXPECT_DOUBLE_EQ(FacteurCrete(pic.data(), kPoints), 128.0);   // sqrt(16384)
    EXPECT_TRUE(std::isnan(FacteurCrete(std::vector<double>(kPoints, 0.0).data(), kPoints)));
    EXPECT_TRUE(std::isnan(FacteurCrete(pic.data(), 0)));
}

}   // namespace
