// Modulation, sweep, burst and ARB-mode panels driven as a user would.
#include "common/settings_panels.h"

#include "remote/lecture.h"
#include "signal/champ.h"
#include "signal/reglage.h"
#include "signal/signal.h"

namespace {

using Modulation = Panneaux;
using Sweep = Panneaux;
using Burst = Panneaux;
using ARB = Panneaux;

// Each case sets a carrier, chooses a modulation type, then checks the units offered and the
// maximum of the frequency field (A) and, where listed, of the deviation or hop field (B). The
// maxima are in the largest unit offered: for FM at 30 kHz, 20 and 30 mean 20 kHz for the
// modulating frequency and 30 kHz, the carrier itself, for the deviation.
TEST_F(Modulation, PlafondsSuiventLaPorteuse) {
    int p = Panel[panneau::MOD];
    SetCtrlVal(p, mod::CANAL, 0);
    SetCtrlVal(p, mod::FORME, 0);   // a NOISE shape would dim the frequency
    struct {
        const char* nom;
        double porteuse;   // Hz
        int type;
        std::vector<std::string> unitesA;
        double maxA;
        std::vector<std::string> unitesB;   // empty: not checked
        double maxB;
    } cas[] = {
        {"AM 500 Hz", 500, MOD_AM, {"Hz", "mHz"}, 500, {}, 0},
        {"FM 30 kHz", 30000, MOD_FM, {"kHz", "Hz", "mHz"}, 20, {"kHz", "Hz", "mHz"}, 30},
        {"FSK 30 kHz", 30000, MOD_FSK, {"kHz", "Hz", "mHz"}, 20, {"MHz", "kHz", "Hz", "mHz"}, 50},
        {"FSK 60 kHz", 60000, MOD_FSK, {"kHz", "Hz", "mHz"}, 50, {"MHz", "kHz", "Hz", "mHz"}, 50},
        {"AM 3 MHz", 3e6, MOD_AM, {"kHz", "Hz", "mHz"}, 20, {}, 0},
        {"ASK 500 Hz", 500, MOD_ASK, {"kHz", "Hz", "mHz"}, 50, {}, 0},
        {"AM below 1 mHz", 0.0005, MOD_AM, {"mHz"}, 1, {}, 0},
    };
    for (const auto& c : cas) {
        gen().channel(0).frequency = c.porteuse;
        // Put back to no type without running the callback, so that each case starts alike and the
        // ceilings are worked out when the user chooses the type.
        SetCtrlVal(p, mod::TYPE, MOD_OFF);
        UserSetCtrlVal(p, mod::TYPE, c.type);
        EXPECT_EQ(Items(p, mod::UFREQ), c.unitesA) << c.nom;
        // Unit codes follow one another upward from UNITE_MILLI while the ring lists the largest
        // first. Three units (kHz, Hz, mHz) thus select UNITE_MILLI + 2, the kHz: the ring must
        // start on the top unit.
        EXPECT_EQ(Int(p, mod::UFREQ), UNITE_MILLI + static_cast<int>(c.unitesA.size()) - 1) << c.nom;
        EXPECT_DOUBLE_EQ(AttrD(p, mod::FREQ, ATTR_MAX_VALUE), c.maxA) << c.nom;
        if (!c.unitesB.empty()) {
            EXPECT_EQ(Items(p, mod::UDEV), c.unitesB) << c.nom;
            EXPECT_DOUBLE_EQ(AttrD(p, mod::DEV, ATTR_MAX_VALUE), c.maxB) << c.nom;
        }
    }
    // A DC carrier reports no frequency: both ceilings are 1 mHz, never 0.
    gen().channel(0).waveform = 6;
    SetCtrlVal(p, mod::TYPE, MOD_OFF);
    UserSetCtrlVal(p, mod::TYPE, MOD_FM);
    EXPECT_EQ(Items(p, mod::UFREQ), std::vector<std::string>{"mHz"});
    EXPECT_DOUBLE_EQ(AttrD(p, mod::FREQ, ATTR_MAX_VALUE), 1);
    EXPECT_EQ(Items(p, mod::UDEV), std::vector<std::string>{"mHz"});
    EXPECT_DOUBLE_EQ(AttrD(p, mod::DEV, ATTR_MAX_VALUE), 1);
    gen().channel(0).waveform = 0;
    // Below the top unit: 1..999.999 Hz, 2..999 mHz.
    gen().channel(0).frequency = 500;
    // Choosing the type again makes the panel take in the 500 Hz carrier, which was changed only
    // in the generator. Hz is then the top unit, so mHz gets the range of the unit instead of the
    // carrier's ceiling.
    UserSetCtrlVal(p, mod::TYPE, MOD_AM);
    UserSetCtrlVal(p, mod::UFREQ, UNITE_MILLI);
    EXPECT_DOUBLE_EQ(AttrD(p, mod::FREQ, ATTR_MIN_VALUE), 2);
    EXPECT_DOUBLE_EQ(AttrD(p, mod::FREQ, ATTR_MAX_VALUE), 999);
    // The channel ring recomputes the ceilings from the other carrier.
    gen().channel(1).frequency = 3e6;
    // Set as a user would, since the callback does the work: CH2's 3 MHz carrier brings the AM
    // ceiling to 20 kHz.
    UserSetCtrlVal(p, mod::CANAL, 1);
    EXPECT_DOUBLE_EQ(AttrD(p, mod::FREQ, ATTR_MAX_VALUE), 20);
    EXPECT_EQ(Int(p, mod::UFREQ), UNITE_KILO);
}

// One set of controls serves all the types, so each choice must relabel, limit and dim it again.
// With no type, the channel, the type and the two buttons stay usable, so the user can still turn
// modulation off.
TEST_F(Modulation, DispositionEtLabelsParType) {
    int p = Panel[panneau::MOD];
    UserSetCtrlVal(p, mod::TYPE, MOD_OFF);
    for (int c : {mod::PROF, mod::FREQ, mod::UFREQ, mod::DEV, mod::UDEV, mod::FORME, mod::SOURCE, mod::TXTPROF})
        EXPECT_TRUE(Dim(p, c)) << c;
    for (int c : {mod::CANAL, mod::TYPE, mod::APPLIQUER, mod::QUITTER}) EXPECT_FALSE(Dim(p, c)) << c;

    SetCtrlVal(p, mod::FORME, 0);
    UserSetCtrlVal(p, mod::TYPE, MOD_PM);
    EXPECT_EQ(Label(p, mod::PROF), "Phase Deviation (°)");
    EXPECT_EQ(Label(p, mod::FREQ), "PM Frequency");
    EXPECT_EQ(Texte(p, mod::TXTPROF), "from 0° to 360°");
    // The same field holds the PM deviation up to 360° and the AM depth up to 120 %, so its
    // maximum must follow the type along with its label.
    EXPECT_DOUBLE_EQ(AttrD(p, mod::PROF, ATTR_MAX_VALUE), 360);
    EXPECT_FALSE(Dim(p, mod::PROF));
    EXPECT_TRUE(Dim(p, mod::DEV));

    UserSetCtrlVal(p, mod::TYPE, MOD_AM);
    EXPECT_EQ(Label(p, mod::PROF), "AM Depth (%)");
    EXPECT_EQ(Texte(p, mod::TXTPROF), "from 0% to 120%");
    UserSetCtrlVal(p, mod::FORME, 5);   // NOISE
    EXPECT_TRUE(Dim(p, mod::FREQ));
    EXPECT_TRUE(Dim(p, mod::UFREQ));

    // A literal 0 also converts to a null text pointer, which 0.0 does not.
    UserSetCtrlVal(p, mod::FORME, 0.0);
    UserSetCtrlVal(p, mod::TYPE, MOD_FSK);
    EXPECT_EQ(Label(p, mod::FREQ), "Key Frequency");
    EXPECT_EQ(Label(p, mod::DEV), "Hop Frequency");
    EXPECT_TRUE(Dim(p, mod::FORME));
    EXPECT_TRUE(Dim(p, mod::PROF));
    EXPECT_FALSE(Dim(p, mod::DEV));
    EXPECT_EQ(Texte(p, mod::TXTPROF), "");
}

TEST_F(Modulation, AppliquerEnvoieEnHertzEtTypeAucunArrete) {
    int p = Panel[panneau::MOD];
    // Set before the type is chosen, because the units offered depend on the carrier: 30 kHz puts
    // both FM fields in kHz.
    gen().channel(0).frequency = 30000;
    SetCtrlVal(p, mod::CANAL, 0);
    SetCtrlVal(p, mod::FORME, 0);
    UserSetCtrlVal(p, mod::TYPE, MOD_FM);
    UserSetCtrlVal(p, mod::FREQ, 2.5);   // kHz
    // The unit comes before the number, since a unit change converts what the field holds. Typed
    // after it, 750 means 750 Hz; the 2.5 above, in kHz, must arrive as 2500 Hz.
    UserSetCtrlVal(p, mod::UDEV, UNITE_UN);
    UserSetCtrlVal(p, mod::DEV, 750.0);   // Hz
    UserClickCtrl(p, mod::APPLIQUER);
    const auto& c = gen().channel(0);
    EXPECT_TRUE(c.modOn);
    EXPECT_EQ(c.modType, MOD_FM);
    EXPECT_DOUBLE_EQ(c.mod[MOD_FM].frequency, 2500);
    EXPECT_DOUBLE_EQ(c.mod[MOD_FM].deviation, 750);

    // Applying with no type is how the panel stops the modulation it started above.
    UserSetCtrlVal(p, mod::TYPE, MOD_OFF);
    UserClickCtrl(p, mod::APPLIQUER);
    EXPECT_FALSE(gen().channel(0).modOn);
}

TEST_F(Sweep, DebutAuDessusDeLaFinRefuse) {
    int p = Panel[panneau::SWEEP];
    // Puts the panel in a known state. Units go first, because changing one converts the number
    // beside it; the numbers are then written with SetCtrlVal, which runs no callback, so no start
    // is checked against a stop left from the case before.
    auto place = [&](double debut, int ud, double fin, int uf) {
        SetCtrlVal(p, sweep::UDEBUT, ud);
        UserSetCtrlVal(p, sweep::UDEBUT, ud);
        SetCtrlVal(p, sweep::DEBUT, debut);
        UserSetCtrlVal(p, sweep::UFIN, uf);
        SetCtrlVal(p, sweep::FIN, fin);
    };
    // A start above the stop is refused as typed, neither field changed.
    place(1, UNITE_KILO, 1, UNITE_KILO);
    UserSetCtrlVal(p, sweep::DEBUT, 5.0);
    EXPECT_EQ(Attr(p, sweep::DEBUT, ATTR_TEXT_BGCOLOR), COULEUR_REFUS);
    EXPECT_EQ(Texte(p, sweep::DEBUT), "5");
    EXPECT_DOUBLE_EQ(Val(p, sweep::FIN), 1.0);

    // Compared in hertz: 999 Hz stays below 1 kHz.
    place(1, UNITE_UN, 1, UNITE_KILO);
    // Compared as bare numbers, 999 against 1 would be refused.
    UserSetCtrlVal(p, sweep::DEBUT, "999 Hz");
    EXPECT_NE(Attr(p, sweep::DEBUT, ATTR_TEXT_BGCOLOR), COULEUR_REFUS);
    EXPECT_DOUBLE_EQ(Val(p, sweep::DEBUT), 999.0);
    EXPECT_EQ(Int(p, sweep::UDEBUT), UNITE_UN);

    // A unit change converts the number: the frequency stays.
    place(2, UNITE_KILO, 5, UNITE_KILO);
    UserSetCtrlVal(p, sweep::UDEBUT, UNITE_UN);
    EXPECT_DOUBLE_EQ(Val(p, sweep::DEBUT), 2000.0);
}

// Each unit brings its own range: the start goes up to 50 in MHz, the generator's limit, and from
// 1 to 999.999 in mHz. The trigger button is enabled for source 2 and dimmed for 1 and 0.
TEST_F(Sweep, PlagesParUniteEtDeclenchement) {
    int p = Panel[panneau::SWEEP];
    UserSetCtrlVal(p, sweep::UFIN, UNITE_MEGA);
    UserSetCtrlVal(p, sweep::UDEBUT, UNITE_MEGA);
    EXPECT_DOUBLE_EQ(AttrD(p, sweep::DEBUT, ATTR_MAX_VALUE), 50);
    EXPECT_GE(Attr(p, sweep::DEBUT, ATTR_PRECISION), 3);   // more when the number converted needs them
    UserSetCtrlVal(p, sweep::UDEBUT, UNITE_MILLI);
    EXPECT_DOUBLE_EQ(AttrD(p, sweep::DEBUT, ATTR_MIN_VALUE), 1);
    EXPECT_DOUBLE_EQ(AttrD(p, sweep::DEBUT, ATTR_MAX_VALUE), 999.999);
    EXPECT_EQ(Attr(p, sweep::DEBUT, ATTR_PRECISION), 0);

    UserSetCtrlVal(p, sweep::SOURCE, 2);
    EXPECT_FALSE(Dim(p, sweep::TRIG));
    // The trigger goes to the channel shown in the ring, so the count is checked on CH2.
    SetCtrlVal(p, sweep::CANAL, 1);
    UserClickCtrl(p, sweep::TRIG);
    EXPECT_EQ(gen().channel(1).sweepTriggers, 1);
    UserSetCtrlVal(p, sweep::SOURCE, 1);
    EXPECT_TRUE(Dim(p, sweep::TRIG));
    UserSetCtrlVal(p, sweep::SOURCE, 0.0);
    EXPECT_TRUE(Dim(p, sweep::TRIG));
}

// Applying must switch the sweep on as well as send its values, hence the check beforehand that it
// is off. The start and stop are typed in different units and must both arrive in hertz: 20 kHz as
// 20000.
TEST_F(Sweep, AppliquerAllumeLeSweep) {
    int p = Panel[panneau::SWEEP];
    ASSERT_FALSE(gen().channel(0).sweepOn);
    SetCtrlVal(p, sweep::CANAL, 0);
    UserSetCtrlVal(p, sweep::UDEBUT, UNITE_UN);
    UserSetCtrlVal(p, sweep::DEBUT, 10.0);
    UserSetCtrlVal(p, sweep::UFIN, UNITE_KILO);
    UserSetCtrlVal(p, sweep::FIN, 20.0);
    UserSetCtrlVal(p, sweep::TEMPS, 2.5);
    UserSetCtrlVal(p, sweep::LOI, 1);
    UserSetCtrlVal(p, sweep::DIR, 1);
    UserClickCtrl(p, sweep::APPLIQUER);
    const auto& c = gen().channel(0);
    EXPECT_TRUE(c.sweepOn);
    EXPECT_DOUBLE_EQ(c.sweepStart, 10);
    EXPECT_DOUBLE_EQ(c.sweepStop, 20000);
    EXPECT_DOUBLE_EQ(c.sweepTime, 2.5);
    EXPECT_EQ(c.sweepLaw, 1);
    EXPECT_EQ(c.sweepDirection, 1);
}

// Mode 1 leaves polarity and phase usable and dims the period, cycles, edge, source and trigger;
// mode 0 dims polarity instead.
TEST_F(Burst, ModeDeclenchementEtPeriode) {
    int p = Panel[panneau::BURST];
    UserSetCtrlVal(p, burst::MODE, 1);
    for (int c :
         {burst::PERIODE, burst::UPERIODE, burst::CYCLES, burst::TXTCYCLES, burst::FRONT, burst::SOURCE, burst::TRIG})
        EXPECT_TRUE(Dim(p, c)) << c;
    EXPECT_FALSE(Dim(p, burst::POLARITE));
    EXPECT_FALSE(Dim(p, burst::PHASE));
    EXPECT_FALSE(Dim(p, burst::TXTPHASE));

    // The source is changed without a callback while the trigger is dimmed. Going back to mode 0
    // must therefore look at the source again to enable the button, not just restore an earlier
    // state.
    SetCtrlVal(p, burst::SOURCE, 2);
    UserSetCtrlVal(p, burst::MODE, 0.0);
    EXPECT_TRUE(Dim(p, burst::POLARITE));
    EXPECT_FALSE(Dim(p, burst::TRIG));
    UserSetCtrlVal(p, burst::SOURCE, 1);
    EXPECT_TRUE(Dim(p, burst::TRIG));

    UserSetCtrlVal(p, burst::UPERIODE, UNITE_UN);
    EXPECT_DOUBLE_EQ(AttrD(p, burst::PERIODE, ATTR_MAX_VALUE), 500);
    EXPECT_GE(Attr(p, burst::PERIODE, ATTR_PRECISION), 3);
    UserSetCtrlVal(p, burst::UPERIODE, UNITE_MICRO);
    EXPECT_DOUBLE_EQ(AttrD(p, burst::PERIODE, ATTR_MAX_VALUE), 999.999);
    EXPECT_EQ(Attr(p, burst::PERIODE, ATTR_PRECISION), 1);
}

// The period is typed in the unit shown and sent in seconds: 250 ms must arrive as 0.25. As in the
// other panels, the unit is chosen before the number so that it is not converted.
TEST_F(Burst, AppliquerEnvoieLaPeriodeEnSecondes) {
    int p = Panel[panneau::BURST];
    ASSERT_FALSE(gen().channel(1).burstOn);
    SetCtrlVal(p, burst::CANAL, 1);
    UserSetCtrlVal(p, burst::MODE, 0.0);
    UserSetCtrlVal(p, burst::UPERIODE, UNITE_MILLI);
    UserSetCtrlVal(p, burst::PERIODE, 250.0);
    UserSetCtrlVal(p, burst::CYCLES, 12.0);
    UserSetCtrlVal(p, burst::PHASE, 90.0);
    UserSetCtrlVal(p, burst::SOURCE, 2);
    UserClickCtrl(p, burst::APPLIQUER);
    const auto& c = gen().channel(1);
    EXPECT_TRUE(c.burstOn);
    EXPECT_DOUBLE_EQ(c.burstPeriod, 0.25);
    EXPECT_EQ(c.burstCycles, 12);
    EXPECT_DOUBLE_EQ(c.burstPhase, 90);
    EXPECT_EQ(c.burstSource, 2);
    // Source 2 was chosen above, which is what leaves this button enabled. The click must reach
    // CH2, the channel in the ring.
    UserClickCtrl(p, burst::TRIG);
    EXPECT_EQ(gen().channel(1).burstTriggers, 1);
}

TEST_F(ARB, CelluleVersNumeroDeForme) {
    int p = Panel[panneau::ARB];
    // All ten stores get a name before the panel is read, because the cell of an empty store
    // cannot be chosen.
    for (int i = 0; i < 10; i++) gen().store(50 + i).name = "Wave" + std::to_string(i + 1);
    GestionRemote(0, barre::ITEM_ARB, nullptr, 0);
    ASSERT_EQ(GetTopPopup(), p);
    struct {
        int ligne, colonne, canal, numero;
    } cas[] = {{1, 1, 0, 2}, {12, 4, 0, 49}, {13, 1, 1, 50}, {15, 2, 1, 59}, {7, 3, 0, 28}};
    // The number is 4 × (row - 1) + column + 1: row 7, column 3 gives 24 + 3 + 1 = 28, and row 15,
    // column 2 gives 59, the last store.
    for (const auto& c : cas) {
        UserSetCtrlVal(p, arb::CANAL, c.canal);
        UserClickTableCell(p, arb::TABLE, MakePoint(c.colonne, c.ligne));
        EXPECT_EQ(gen().channel(c.canal).arbIndex, c.numero) << c.ligne << "," << c.colonne;
    }
    // The last two cells stand for no store: nothing is sent, clicked or called directly.
    for (int col : {3, 4}) {
        // By the same formula these cells would be 60 and 61, past the last store. The 7 is a
        // marker that any sending would overwrite.
        gen().channel(1).arbIndex = 7;
        UserClickTableCell(p, arb::TABLE, MakePoint(col, 15));
        // Calling the callback directly skips the table's own handling of the click, so TraitARB
        // must refuse the cell itself. It takes the row and then the column, the reverse of
        // MakePoint.
        TraitARB(p, arb::TABLE, EVENT_COMMIT, nullptr, 15, col);
        EXPECT_EQ(gen().channel(1).arbIndex, 7) << col;
    }
    UserClickCtrl(p, arb::QUITTER);
    EXPECT_EQ(GetPopupDepth(), 0);
}

}   // namespace
