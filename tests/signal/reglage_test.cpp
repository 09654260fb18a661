// Units, read-back conversions and the amplitude/offset coupling.
#include "signal/reglage.h"

#include <gtest/gtest.h>

namespace {

// canal counts from 0, so 1 is CH2. For noise, amplitude holds the standard deviation and offset
// the mean.
struct CasCouplage {
    const char* nom;
    int canal, forme;
    bool amplitudeChangee;   // else the offset (mean) was changed
    double amplitude, offset;
    double attendu;   // the changed value after coupling
};

// Except for noise and DC, half the amplitude plus the absolute offset may reach 10 V on CH1 and 3
// V on CH2: 5 Vpp at -9 V is cut to 2 x (10 - 9) = 2. For noise on CH1 the deviation is at most
// 1.625 - 0.1625 x |mean|, so a mean of 5 leaves 0.8125. The sign of the offset or mean is kept
// when it is the value being cut.
const CasCouplage casCouplage[] = {
    {"CH1 sine 20 Vpp at 0 V kept", 0, FORME_SINE, true, 20, 0, 20},
    {"CH1 sine 20 Vpp at +1 V gives 18", 0, FORME_SINE, true, 20, 1, 18},
    {"CH1 sine offset +1 V with 20 Vpp gives 0", 0, FORME_SINE, false, 20, 1, 0},
    {"CH1 sine 5 Vpp at -9 V gives 2", 0, FORME_SINE, true, 5, -9, 2},
    {"CH1 sine offset -9.5 V with 2 Vpp gives -9", 0, FORME_SINE, false, 2, -9.5, -9},
    {"CH2 square 6 Vpp at +2 V gives 2", 1, FORME_SQUARE, true, 6, 2, 2},
    {"CH2 square offset 2.5 V with 2 Vpp gives 2", 1, FORME_SQUARE, false, 2, 2.5, 2},
    {"CH1 pulse inside limits kept", 0, FORME_PULSE, true, 4, 3, 4},
    {"CH1 noise mean 5: deviation 1 gives 0.8125", 0, FORME_NOISE, true, 1, 5, 0.8125},
    {"CH1 noise mean -5: deviation 1 gives 0.8125", 0, FORME_NOISE, true, 1, -5, 0.8125},
    {"CH2 noise mean 2: deviation 0.4875 gives 0.39", 1, FORME_NOISE, true, 0.4875, 2, 0.39},
    {"CH1 noise deviation 1: mean 5 gives (1.625-1)/0.1625", 0, FORME_NOISE, false, 1, 5, 0.625 / 0.1625},
    {"CH1 noise deviation 1: mean -5 gives the negative", 0, FORME_NOISE, false, 1, -5, -0.625 / 0.1625},
    {"CH1 DC offset 10 V never adjusted", 0, FORME_DC, false, 20, 10, 10},
    {"CH2 DC offset -3 V never adjusted", 1, FORME_DC, false, 6, -3, -3},
};

TEST(Couplage, TableDesCas) {
    for (const auto& c : casCouplage) {
        // The changed value comes first and the fixed one last, so amplitude and offset trade
        // places between the two calls. Both are doubles, so the compiler would not notice a swap.
        double r = c.amplitudeChangee ? CouplageAmplitude(c.canal, c.forme, c.amplitude, c.offset)
                                      : CouplageOffset(c.canal, c.forme, c.offset, c.amplitude);
        EXPECT_NEAR(r, c.attendu, 1e-12) << c.nom;
    }
}

// The unit code acts as a multiplier towards the base unit: 250 with UNITE_MILLI is 250 x 0.001 =
// 0.25.
TEST(Unites, ConversionVersHertzEtSecondes) {
    EXPECT_DOUBLE_EQ(ConvUnite(250, UNITE_MILLI), 0.25);   // 250 ms
    EXPECT_DOUBLE_EQ(ConvUnite(500, UNITE_NS), 0.0000005);
    EXPECT_DOUBLE_EQ(ConvUnite(1, UNITE_MICRO), 0.000001);
    EXPECT_DOUBLE_EQ(ConvUnite(3, UNITE_UN), 3);
    EXPECT_DOUBLE_EQ(ConvUnite(1.5, UNITE_KILO), 1500);
    EXPECT_DOUBLE_EQ(ConvUnite(50, UNITE_MEGA), 50e6);
}

// valeur is in hertz or seconds; code and affiche are the unit and the number the panel should
// show for it.
struct CasLecture {
    double valeur;
    int code;
    double affiche;
};

// The switch to kHz comes exactly at 1000, while 999.5 stays in Hz. Kilo is kept for larger
// values, so 2e6 Hz reads 2000 kHz and not 2 MHz.
TEST(Unites, LectureFrequence) {
    const CasLecture cas[] = {
        {999.5, UNITE_UN, 999.5}, {1000, UNITE_KILO, 1},   {0.5, UNITE_MILLI, 500},
        {10, UNITE_UN, 10},       {2e6, UNITE_KILO, 2000}, {1, UNITE_UN, 1},
    };
    for (const auto& c : cas) {
        // Neither -1 is an expected result, so an output the function forgot to write makes the
        // check fail.
        double v = -1;
        int code = -1;
        UniteFrequence(c.valeur, &v, &code);
        EXPECT_EQ(code, c.code) << c.valeur;
        EXPECT_DOUBLE_EQ(v, c.affiche) << c.valeur;
    }
}

TEST(Unites, LecturePeriodeEtDelai) {
    // 1 s and 0.001 s sit on unit boundaries and take the larger unit: 1 ms, not 1000 µs.
    const CasLecture periode[] = {
        {0.0005, UNITE_MICRO, 500}, {1, UNITE_UN, 1}, {0.001, UNITE_MILLI, 1}, {0.25, UNITE_MILLI, 250}};
    for (const auto& c : periode) {
        double v = -1;
        int code = -1;
        UnitePeriode(c.valeur, &v, &code);
        EXPECT_EQ(code, c.code) << c.valeur;
        EXPECT_NEAR(v, c.affiche, 1e-9) << c.valeur;
    }
    // Delays go down to ns, so 0.0000005 s reads 500 ns. The results are scaled by powers of ten,
    // hence the small tolerance below.
    const CasLecture delai[] = {
        {0.0000005, UNITE_NS, 500}, {0.25, UNITE_MILLI, 250}, {3, UNITE_UN, 3}, {0.000002, UNITE_MICRO, 2}};
    for (const auto& c : delai) {
        double v = -1;
        int code = -1;
        UniteDelai(c.valeur, &v, &code);
        EXPECT_EQ(code, c.code) << c.valeur;
        EXPECT_NEAR(v, c.affiche, 1e-9) << c.valeur;
    }
}

}   // namespace
