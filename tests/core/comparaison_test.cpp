// A waveform against a reference: the largest and RMS differences on a table of cases, and a
// reference brought to another playback's codes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "core/comparaison.h"
#include "core/waveform.h"

namespace {

using core::Ecart;
using core::kPoints;

std::vector<double> Sinus(double amplitude) {
    std::vector<double> p(kPoints);
    for (int i = 0; i < kPoints; ++i) p[i] = std::round(amplitude * std::sin(2 * std::numbers::pi * i / kPoints));
    return p;
}

std::vector<double> Constante(double v) { return std::vector<double>(kPoints, v); }

TEST(Comparaison, DifferencesOnATableOfCases) {
    const std::vector<double> sinus = Sinus(8191);
    std::vector<double> decale = sinus, pic = sinus;
    for (double& v : decale) v -= 100;
    pic[5000] += 4000;
    std::vector<double> nan = sinus;
    nan[7] = std::numeric_limits<double>::quiet_NaN();
    struct Cas {
        const char* nom;
        std::vector<double> a, b;
        Ecart attendu;
        double pourcent;
    } const cas[] = {
        {"identical", sinus, sinus, {0.0, 0, 0.0}, 0.0},
        {"offset by a constant", sinus, decale, {100.0, 0, 100.0}, 100.0 / 163.83},
        {"one spike", pic, sinus, {4000.0, 5000, 4000.0 / std::sqrt(double(kPoints))}, 4000.0 / 163.83},
        {"full-scale opposite", Constante(8191), Constante(-8192), {16383.0, 0, 16383.0}, 100.0},
        {"the reverse, same magnitude", Constante(-8192), Constante(8191), {16383.0, 0, 16383.0}, 100.0},
        {"a point that is no number", nan, sinus, {0.0, 0, 0.0}, 0.0},
    };
    for (const Cas& c : cas) {
        const Ecart e = core::Ecarte(c.a.data(), c.b.data(), kPoints);
        EXPECT_DOUBLE_EQ(e.max, c.attendu.max) << c.nom;
        EXPECT_EQ(e.point, c.attendu.point) << c.nom;
        EXPECT_NEAR(e.rms, c.attendu.rms, 1e-9) << c.nom;
        EXPECT_NEAR(core::PourcentPleineEchelle(e.max), c.pourcent, 1e-9) << c.nom;
    }
    EXPECT_EQ(core::Ecarte(sinus.data(), sinus.data(), 0), Ecart{});   // no points: nothing to say
}

// The same volts at another amplitude and offset: the reference in the codes of the view.
TEST(Comparaison, ReferenceInTheCodesOfAnotherPlayback) {
    const std::vector<double> ref = {8191, -8192, 0, 4095, 12.7};
    std::vector<double> vue(ref.size()), volts(ref.size());
    const core::Playback deux{1000.0, 2.0, 0.5}, un{1000.0, 1.0, 0.0};
    core::CodesALaLecture(ref.data(), int(ref.size()), deux, un, vue.data());
    core::EnVolts(ref.data(), int(ref.size()), deux, volts.data());
    EXPECT_NEAR(volts[0], 1.5, 1e-12);
    EXPECT_NEAR(vue[0], 2 * 8191 + 8191, 1e-9);   // 1.5 V at 1 Vpp, no offset: past the codes, kept
    EXPECT_NEAR(vue[1], 8191 - 2 * 8192, 1e-9);
    EXPECT_NEAR(vue[2], 8191, 1e-9);   // code 0 plays the 0.5 V offset
    EXPECT_NEAR(vue[3], 8191 + 2 * 4095, 1e-9);
    EXPECT_NEAR(vue[4], 8191 + 24, 1e-9);   // 12.7 plays as the code 12
    EXPECT_NEAR(volts[4], 0.5 + 12.0 / 8191, 1e-12);
    // Played at the same settings, a reference keeps its codes.
    core::CodesALaLecture(ref.data(), 4, un, un, vue.data());
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(vue[i], ref[i], 1e-9) << i;
}

}   // namespace
