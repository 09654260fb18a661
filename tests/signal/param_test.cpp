// Standard-signal panel driven as a user would, against the simulated generator.
#include "common/settings_panels.h"

#include <QLabel>

#include "signal/reglage.h"
#include "signal/signal.h"

namespace {

using Param = Panneaux;

// CH2's controls carry CH1's ids plus param::CH2, while gen().channel() counts from 0, so CH2 is
// channel(1). Noise has no frequency, phase or symmetry to set, so those controls are dimmed, and
// its two remaining quantities appear under the names Stdev and Mean.
TEST_F(Param, NoiseSurCh2) {
    int p = Panel[panneau::PARAM];
    UserSetCtrlVal(p, param::FORME, FORME_SINE);
    UserSetCtrlVal(p, param::FORME + param::CH2, FORME_NOISE);
    EXPECT_EQ(gen().channel(1).waveform, FORME_NOISE);
    for (int c : {param::FREQ, param::UFREQ, param::PHASE, param::UPHASE, param::SYM, param::USYM})
        EXPECT_TRUE(Dim(p, c + param::CH2)) << c;
    EXPECT_FALSE(Dim(p, 19));
    EXPECT_FALSE(Dim(p, 21));
    EXPECT_EQ(Label(p, 19), "Stdev");
    EXPECT_EQ(Label(p, 21), "Mean");
    // The range texts and the numeric limits are checked separately but must agree: the label
    // writes the upper limit as 487.5mV where the attribute holds 0.4875 in volts.
    EXPECT_EQ(Label(p, 20), "from 0.5mV to 487.5mV");
    EXPECT_EQ(Label(p, 22), "from -2.996V to 2.996V");
    EXPECT_DOUBLE_EQ(AttrD(p, 19, ATTR_MIN_VALUE), 0.0005);
    EXPECT_DOUBLE_EQ(AttrD(p, 19, ATTR_MAX_VALUE), 0.4875);
    EXPECT_DOUBLE_EQ(AttrD(p, 21, ATTR_MIN_VALUE), -2.996);
    EXPECT_DOUBLE_EQ(AttrD(p, 21, ATTR_MAX_VALUE), 2.996);
    EXPECT_EQ(Texte(p, param::UAMPL2), "Vrms");
    EXPECT_EQ(Texte(p, param::UOFFSET2), "Vavg");
    // CH1 was set to sine first, so units still reading Vpp and Vdc show that CH2's noise layout
    // did not spill over to it.
    EXPECT_EQ(Texte(p, param::UAMPL), "Vpp");
    EXPECT_EQ(Texte(p, param::UOFFSET), "Vdc");
    // CH1 keeps its own layout.
    EXPECT_FALSE(Dim(p, param::FREQ));
}

// DC leaves the offset as the one usable level, so frequency, amplitude, phase and symmetry are
// dimmed and the offset gets the full 10 V.
TEST_F(Param, DcSurCh1PuisOffsetSansCouplage) {
    int p = Panel[panneau::PARAM];
    UserSetCtrlVal(p, param::FORME, FORME_DC);
    for (int c : {param::FREQ, param::UFREQ, param::AMPL, param::UAMPL, param::PHASE, param::UPHASE, param::SYM})
        EXPECT_TRUE(Dim(p, c)) << c;
    EXPECT_FALSE(Dim(p, param::OFFSET));
    EXPECT_DOUBLE_EQ(AttrD(p, param::OFFSET, ATTR_MAX_VALUE), 10.0);
    EXPECT_EQ(Label(p, param::UOFFSET), "from -10V to 10V");
    // A 20 Vpp sine would leave no room for any offset (10 - 20/2 = 0). The 10 V offset must still
    // be accepted and sent, because DC ignores the amplitude left in the dimmed field.
    SetCtrlVal(p, param::AMPL, 20.0);
    UserSetCtrlVal(p, param::OFFSET, 10.0);
    EXPECT_DOUBLE_EQ(Val(p, param::OFFSET), 10.0);
    EXPECT_DOUBLE_EQ(gen().channel(0).offset, 10.0);
}

// Delay and phase share one control, so every attribute that pulse changes on it must be set back
// when a sine follows.
TEST_F(Param, PulsePuisSine) {
    int p = Panel[panneau::PARAM];
    UserSetCtrlVal(p, param::FORME, FORME_PULSE);
    EXPECT_EQ(Label(p, param::PHASE), "Delay");
    EXPECT_EQ(Attr(p, param::UPHASE, ATTR_VISIBLE), 1);
    EXPECT_EQ(Attr(p, param::DEGRE, ATTR_VISIBLE), 0);
    EXPECT_EQ(Items(p, param::UPHASE), (std::vector<std::string>{"ns", "µs", "ms", "s"}));
    EXPECT_EQ(Label(p, param::USYM), "from 0.1% to 99.9%");
    // The generator's delay 0 reads back as 0 ns: range of the ns unit.
    EXPECT_EQ(Int(p, param::UPHASE), UNITE_NS);
    EXPECT_DOUBLE_EQ(AttrD(p, param::PHASE, ATTR_MAX_VALUE), 999);
    EXPECT_EQ(Attr(p, param::PHASE, ATTR_PRECISION), 0);

    // Going back to sine has to replace the delay's 999 limit and 0 decimals with 0 to 360 degrees
    // and 1 decimal.
    UserSetCtrlVal(p, param::FORME, FORME_SINE);
    EXPECT_EQ(Label(p, param::PHASE), "Phase");
    EXPECT_DOUBLE_EQ(AttrD(p, param::PHASE, ATTR_MIN_VALUE), 0);
    EXPECT_DOUBLE_EQ(AttrD(p, param::PHASE, ATTR_MAX_VALUE), 360);
    EXPECT_EQ(Attr(p, param::PHASE, ATTR_PRECISION), 1);
    // The phase has one unit: a plain "°", the delay's ring hidden, the range text still shown.
    EXPECT_EQ(Attr(p, param::UPHASE, ATTR_VISIBLE), 0);
    EXPECT_EQ(Attr(p, param::DEGRE, ATTR_VISIBLE), 1);
    EXPECT_EQ(Texte(p, param::DEGRE), "°");
    // isVisibleTo asks whether the label would show if its parent did, so the check does not
    // depend on the panel being on screen. The label is found by its object name, which must
    // therefore stay "ch1PhaseUnitLabel".
    EXPECT_TRUE(GetCtrlWidget(p, param::UPHASE)
                    ->parentWidget()
                    ->findChild<QLabel*>("ch1PhaseUnitLabel")
                    ->isVisibleTo(GetCtrlWidget(p, param::UPHASE)->parentWidget()));
    EXPECT_TRUE(Dim(p, param::SYM));
}

// A delay read back in seconds must select the unit, the number shown and the range together. For
// example 0.25 s becomes 250 with the ms unit and a limit of 999.999.
TEST_F(Param, UniteDuDelaiRelu) {
    int p = Panel[panneau::PARAM];
    SetCtrlVal(p, param::FORME + param::CH2, FORME_PULSE);
    // The callback is called directly with EVENT_VAL_CHANGED, so the panel handles the switch to
    // pulse before the delays are fed in.
    TraitParam(p, param::FORME + param::CH2, EVENT_VAL_CHANGED, nullptr, 0, 0);
    struct {
        double secondes;
        int code;
        double affiche, max;
    } cas[] = {{0.0000005, UNITE_NS, 500, 999},
               {0.25, UNITE_MILLI, 250, 999.999},
               {3, UNITE_UN, 3, 2000},
               {0.00002, UNITE_MICRO, 20, 999.9}};
    for (const auto& c : cas) {
        // The first argument is the channel counted from 0, so 1 updates the CH2 controls read
        // below. Each case needs another unit than the one before, so a range left over from the
        // previous case would fail.
        MAJ_ParamStandard(1, FORME_PULSE, 1, UNITE_KILO, 1, 0, c.secondes, 50, 0);
        EXPECT_EQ(Int(p, param::UPHASE + param::CH2), c.code) << c.secondes;
        EXPECT_NEAR(Val(p, param::PHASE + param::CH2), c.affiche, 1e-9) << c.secondes;
        EXPECT_DOUBLE_EQ(AttrD(p, param::PHASE + param::CH2, ATTR_MAX_VALUE), c.max) << c.secondes;
    }
}

TEST_F(Param, DelaiEnvoyeEnSecondes) {
    int p = Panel[panneau::PARAM];
    UserSetCtrlVal(p, param::FORME, FORME_PULSE);
    // The unit is chosen before the number: 500 typed under µs is sent as 0.0005 s. In the other
    // order the unit change would convert the number already shown.
    UserSetCtrlVal(p, param::UPHASE, UNITE_MICRO);
    UserSetCtrlVal(p, param::PHASE, 500.0);
    EXPECT_NEAR(gen().channel(0).delay, 0.0005, 1e-12);
    // A new unit converts the number: the delay stays, nothing is sent.
    UserSetCtrlVal(p, param::UPHASE, UNITE_NS);
    EXPECT_NEAR(gen().channel(0).delay, 0.0005, 1e-12);
    // 500 µs is 500000 ns, far above the 999 limit that PulsePuisSine finds for ns, and the
    // converted number must not be cut to it.
    EXPECT_DOUBLE_EQ(Val(p, param::PHASE), 500000);
    // The shared control must send a delay as a delay and leave the generator's phase alone.
    EXPECT_DOUBLE_EQ(gen().channel(0).phase, 0.0);
}

TEST_F(Param, PlagesDeFrequenceA50MHz) {
    int p = Panel[panneau::PARAM];
    // The last row's limit of 50 is this maximum expressed in MHz, so the table holds only for a
    // 50 MHz generator.
    ASSERT_DOUBLE_EQ(G().FreqMax(), 50000000.0);
    UserSetCtrlVal(p, param::FORME, FORME_SINE);
    struct {
        int code;
        double max;
        int decimales;
    } cas[] = {{1, 999, 0}, {2, 999.999, 3}, {3, 999.999999, 6}, {4, 999.9999999, 6}, {5, 50, 6}};
    for (const auto& c : cas) {
        UserSetCtrlVal(p, param::UFREQ, c.code);
        EXPECT_DOUBLE_EQ(AttrD(p, param::FREQ, ATTR_MIN_VALUE), 1) << c.code;
        EXPECT_DOUBLE_EQ(AttrD(p, param::FREQ, ATTR_MAX_VALUE), c.max) << c.code;
        // The decimals in the table are a minimum; the panel may show more.
        EXPECT_GE(Attr(p, param::FREQ, ATTR_PRECISION), c.decimales) << c.code;
    }
    // The loop ends on code 5, MHz, so 42.5 is sent as 42.5e6 Hz.
    UserSetCtrlVal(p, param::FREQ, 42.5);
    EXPECT_DOUBLE_EQ(gen().channel(0).frequency, 42.5e6);
    UserSetCtrlVal(p, param::UFREQ, UNITE_KILO);   // the unit alone sends nothing: 42500 kHz shown
    EXPECT_DOUBLE_EQ(gen().channel(0).frequency, 42.5e6);
    EXPECT_DOUBLE_EQ(Val(p, param::FREQ), 42500);
}

// On CH1 the peak, offset plus half the amplitude, must stay within 10 V, which gives 2 x (10 - 1)
// = 18 Vpp at 1 V offset.
TEST_F(Param, CouplageEtPrecisionSurLePanneau) {
    int p = Panel[panneau::PARAM];
    UserSetCtrlVal(p, param::FORME, FORME_SINE);
    UserSetCtrlVal(p, param::AMPL, 2.0);
    UserSetCtrlVal(p, param::OFFSET, 1.0);
    UserSetCtrlVal(p, param::AMPL, 20.0);   // with 1 V offset the limit is 18 Vpp: refused, not cut
    // The refused text stays in the field while the generator keeps 2 Vpp; 18, exactly on the
    // limit, is then accepted.
    EXPECT_EQ(Texte(p, param::AMPL), "20");
    EXPECT_DOUBLE_EQ(gen().channel(0).amplitude, 2.0);
    UserSetCtrlVal(p, param::AMPL, 18.0);
    EXPECT_DOUBLE_EQ(gen().channel(0).amplitude, 18.0);
    EXPECT_EQ(Attr(p, param::AMPL, ATTR_PRECISION), 3);
    UserSetCtrlVal(p, param::AMPL, 0.5);
    // The decimals follow the size of the value: 3 at 18 V, 4 at 0.5 V.
    EXPECT_EQ(Attr(p, param::AMPL, ATTR_PRECISION), 4);
    UserSetCtrlVal(p, param::OFFSET, 0.25);
    EXPECT_EQ(Attr(p, param::OFFSET, ATTR_PRECISION), 4);
    EXPECT_DOUBLE_EQ(gen().channel(0).offset, 0.25);

    // CH2 square: ±2.998 V offset range, offset 2 V limits the amplitude to 2 Vpp.
    UserSetCtrlVal(p, param::FORME + param::CH2, FORME_SQUARE);
    EXPECT_DOUBLE_EQ(AttrD(p, param::AMPL + param::CH2, ATTR_MAX_VALUE), 6.0);
    EXPECT_DOUBLE_EQ(AttrD(p, param::OFFSET + param::CH2, ATTR_MAX_VALUE), 2.998);
    EXPECT_EQ(Label(p, param::SYM + param::CH2), "Duty");
    // The amplitude goes down first to make room: 1 Vpp allows offsets up to 3 - 0.5 = 2.5 V,
    // whereas 6 Vpp would allow none.
    UserSetCtrlVal(p, param::AMPL + param::CH2, 1.0);
    UserSetCtrlVal(p, param::OFFSET + param::CH2, 2.0);
    UserSetCtrlVal(p, param::AMPL + param::CH2, 6.0);
    EXPECT_DOUBLE_EQ(Val(p, param::AMPL + param::CH2), 1.0);
    EXPECT_DOUBLE_EQ(gen().channel(1).amplitude, 1.0);
}

// The output switch is tried on CH2 and the symmetry on CH1, so both channel mappings are used. A
// ramp accepts the full 100 %, where a pulse stops at 99.9 %.
TEST_F(Param, SortieEtSymetrie) {
    int p = Panel[panneau::PARAM];
    UserSetCtrlVal(p, param::SORTIE + param::CH2, 1);
    EXPECT_TRUE(gen().channel(1).output);
    UserSetCtrlVal(p, param::FORME, FORME_RAMP);
    EXPECT_EQ(Label(p, param::SYM), "Symmetry");
    EXPECT_DOUBLE_EQ(AttrD(p, param::SYM, ATTR_MAX_VALUE), 100);
    UserSetCtrlVal(p, param::SYM, 30.0);
    EXPECT_DOUBLE_EQ(gen().channel(0).symmetry, 30.0);
}

}   // namespace
