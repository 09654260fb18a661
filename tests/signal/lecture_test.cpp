// Generator menu items 17 and 20..23: panels filled from the simulated generator.
#include "fixture.h"

#include "../driver/peer.h"

#include "langue/catalogue.h"
#include "remote/lecture.h"
#include "signal/reglage.h"
#include "signal/signal.h"

#include <mutex>
#include <set>

namespace {

using Lecture = Panneaux;

// With the connection closed and the simulator variable unset, each of the five menu items must
// stop at one message whose first part is err_connec, with no popup left open.
TEST_F(Lecture, SansGenerateurAucunPanneau)
{
    CloseConnexion();
    unsetenv("ZEMPRA_VISA_SIM");
    for (int item : {ITEM_PARAM, ITEM_ARB, ITEM_MOD, ITEM_SWEEP, ITEM_BURST}) {
        // Emptied for each item, so that the size of 1 checked below counts the messages of this
        // item alone.
        seam.messages.clear();
        GestionRemote(0, item, nullptr, 0);
        EXPECT_EQ(GetPopupDepth(), 0) << item;
        ASSERT_EQ(seam.messages.size(), 1u) << item;
        EXPECT_EQ(seam.messages[0].first, err_connec[langue]) << item;
    }
    // unsetenv lasts for the whole process, so the simulator is named again and the connection
    // reopened before the test ends.
    setenv("ZEMPRA_VISA_SIM", "RQ7320", 1);
    ASSERT_TRUE(InitConnexion());
}

// A generator that does not answer: no panel, and the user is told why, once.
TEST_F(Lecture, GenerateurMuetAucunPanneau)
{
    // The lock covers toutMuet, which the test body changes while the peer's callback reads it.
    // Both are declared before the peer because the callback holds them by reference, and locals
    // are destroyed in reverse order.
    std::mutex verrou;
    bool toutMuet = false;
    Peer pair(Peer::simulator(gen(), [&](const std::string& ligne, std::vector<Peer::Answer>* a) {
        std::lock_guard l(verrou);
        static const std::set<std::string> muettes = {"C1:BSWV?", "STL?", "C1:MDWV?", "C1:SWWV?", "C1:BTWV?"};
        // Emptying the answer list leaves the query without a reply. At first that happens to the
        // five queries above only; once toutMuet is set it happens to every line, *IDN? included.
        if (toutMuet || muettes.count(ligne)) a->clear();
    }));
    CloseConnexion();
    // The registered backends are removed first, so that InitConnexion can reach nothing but the
    // peer.
    visa::clearBackends();
    visa::registerBackend(std::make_shared<TcpGenerator>(pair.resource()));
    ASSERT_TRUE(InitConnexion());
    for (int item : {ITEM_PARAM, ITEM_ARB, ITEM_MOD, ITEM_SWEEP, ITEM_BURST}) {
        seam.messages.clear();
        GestionRemote(0, item, nullptr, 0);
        EXPECT_EQ(GetPopupDepth(), 0) << item;
        ASSERT_EQ(seam.messages.size(), 1u) << item;
        EXPECT_EQ(seam.messages[0].second, gen_muet[langue]) << item;
        EXPECT_EQ(Pcom, 1) << item;   // *IDN? answered: the link is there
    }
    {
        std::lock_guard l(verrou);
        // From here *IDN? is silent too. The same sweep item must now report lien_perdu instead of
        // gen_muet, and Pcom must fall to 0: a query left unanswered and a lost link are told
        // apart.
        toutMuet = true;
    }
    seam.messages.clear();
    GestionRemote(0, ITEM_SWEEP, nullptr, 0);
    EXPECT_EQ(GetPopupDepth(), 0);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].second, lien_perdu[langue]);
    EXPECT_EQ(Pcom, 0);
    // The registered backend names a peer that is destroyed when this test ends, so the default
    // ones are put back.
    visa::resetDefaultBackends();
}

// CH2 plays NOISE and CH1 PULSE, two waveforms that change what the fields mean. On this panel the
// plain numbers are CH2 controls: 15 is its waveform ring, 19 shows the deviation and 21 the mean,
// while 17, 23 and 25 are dimmed by NOISE.
TEST_F(Lecture, ParametresGenerauxPuisNoiseEtDeviation)
{
    int p = Panel[7];
    auto& ch2 = gen().channel(1);
    ch2.waveform = FORME_NOISE;
    ch2.stdev = 0.3;
    ch2.mean = 1.5;
    gen().channel(0).waveform = FORME_PULSE;
    gen().channel(0).delay = 0.25;
    gen().channel(0).frequency = 2e6;
    GestionRemote(0, ITEM_PARAM, nullptr, 0);
    ASSERT_EQ(GetTopPopup(), p);
    EXPECT_EQ(Int(p, 15), FORME_NOISE);
    EXPECT_TRUE(Dim(p, 17));
    EXPECT_TRUE(Dim(p, 25));
    EXPECT_TRUE(Dim(p, 23));
    EXPECT_EQ(Label(p, 19), "Stdev");
    EXPECT_DOUBLE_EQ(Val(p, 19), 0.3);
    EXPECT_DOUBLE_EQ(Val(p, 21), 1.5);
    EXPECT_EQ(Int(p, PARAM_FORME), FORME_PULSE);
    EXPECT_EQ(Label(p, PARAM_PHASE), "Delay");
    // The unit is chosen from the value read: a delay of 0.25 s is shown as 250 with the milli
    // unit, and 2e6 Hz as 2 in MHz.
    EXPECT_EQ(Int(p, PARAM_UPHASE), UNITE_MILLI);
    EXPECT_NEAR(Val(p, PARAM_PHASE), 250, 1e-9);
    EXPECT_EQ(Int(p, PARAM_UFREQ), UNITE_MEGA);
    EXPECT_DOUBLE_EQ(Val(p, PARAM_FREQ), 2);
    EXPECT_EQ(Label(p, PARAM_UFREQ), "from 1µHz to 50MHz");

    // CH2 to NOISE by the user, then a new deviation reaches the generator.
    ch2.waveform = FORME_SINE;
    // The ring already shows NOISE from the reading, so the generator was put back to SINE behind
    // the panel's back: finding NOISE there again proves that the user's choice was sent.
    UserSetCtrlVal(p, 15, FORME_NOISE);
    EXPECT_EQ(ch2.waveform, FORME_NOISE);
    UserSetCtrlVal(p, 19, 0.2);
    EXPECT_DOUBLE_EQ(ch2.stdev, 0.2);
    UserClickCtrl(p, PARAM_QUITTER);
    EXPECT_EQ(GetPopupDepth(), 0);
}

// FSK reuses two fields under other labels: the modulation frequency holds the key frequency (2000
// Hz, shown as 2 kHz) and the deviation field holds the hop frequency, which must stay enabled.
// The hop is compared in hertz, so the test does not fix the unit it is shown in.
TEST_F(Lecture, ModulationFsk)
{
    int p = Panel[6];
    // The channel ring is set before the menu item runs, because the reading is for the channel it
    // shows.
    SetCtrlVal(p, MOD_CANAL, 0);
    auto& c = gen().channel(0);
    c.frequency = 100000;
    c.modOn = true;
    c.modType = MOD_FSK;
    c.mod[MOD_FSK].keyFrequency = 2000;
    c.mod[MOD_FSK].hopFrequency = 5e6;
    GestionRemote(0, ITEM_MOD, nullptr, 0);
    ASSERT_EQ(GetTopPopup(), p);
    EXPECT_EQ(Int(p, MOD_TYPE), MOD_FSK);
    EXPECT_EQ(Label(p, MOD_FREQ), "Key Frequency");
    EXPECT_EQ(Label(p, MOD_DEV), "Hop Frequency");
    EXPECT_EQ(Int(p, MOD_UFREQ), UNITE_KILO);
    EXPECT_DOUBLE_EQ(Val(p, MOD_FREQ), 2);
    EXPECT_DOUBLE_EQ(ConvUnite(Val(p, MOD_DEV), Int(p, MOD_UDEV)), 5e6);
    EXPECT_FALSE(Dim(p, MOD_DEV));
    RemovePopup(0);
}

TEST_F(Lecture, ModulationAmFrequencesLues)
{
    int p = Panel[6];
    SetCtrlVal(p, MOD_CANAL, 1);
    auto& c = gen().channel(1);
    // For AM this carrier is the ceiling of the modulating frequency. The cases below give 0.5 Hz
    // as 500 mHz, 499.5 Hz unchanged, and 2000 Hz brought down to 500 Hz.
    c.frequency = 500;
    c.modOn = true;
    c.modType = MOD_AM;
    c.mod[MOD_AM].depth = 80;
    c.mod[MOD_AM].shape = 5;   // NOISE
    struct {
        double hertz;
        int code;
        double affiche;
    } cas[] = {{0.5, UNITE_MILLI, 500}, {499.5, UNITE_UN, 499.5},
               {2000, UNITE_UN, 500}};   // above the carrier: the ceiling, not "2" in the Hz ring
    for (const auto& k : cas) {
        c.mod[MOD_AM].frequency = k.hertz;
        GestionRemote(0, ITEM_MOD, nullptr, 0);
        EXPECT_EQ(Int(p, MOD_UFREQ), k.code) << k.hertz;
        EXPECT_DOUBLE_EQ(Val(p, MOD_FREQ), k.affiche) << k.hertz;
        EXPECT_DOUBLE_EQ(Val(p, MOD_PROF), 80);
        EXPECT_EQ(Int(p, MOD_FORME), 5);
        EXPECT_TRUE(Dim(p, MOD_FREQ));   // a NOISE shape dims the modulating frequency
        RemovePopup(0);
    }
}

// The first reading finds the sweep off and must leave the user's 3 kHz in place; the second finds
// it on and must replace the fields with the generator's values.
TEST_F(Lecture, SweepLuOuGarde)
{
    int p = Panel[11];
    SetCtrlVal(p, SWEEP_CANAL, 0);
    SetCtrlVal(p, SWEEP_UDEBUT, UNITE_KILO);
    SetCtrlVal(p, SWEEP_DEBUT, 3.0);
    GestionRemote(0, ITEM_SWEEP, nullptr, 0);   // sweep off: nothing changes
    ASSERT_EQ(GetTopPopup(), p);
    EXPECT_DOUBLE_EQ(Val(p, SWEEP_DEBUT), 3.0);
    EXPECT_EQ(Texte(p, SWEEP_TXTDEBUT), std::string(sweep_msgfrq[langue]) + " 50MHz");
    RemovePopup(0);

    auto& c = gen().channel(0);
    c.sweepOn = true;
    c.sweepStart = 10;
    c.sweepStop = 2e6;
    c.sweepTime = 0.5;
    c.sweepSource = 2;
    c.sweepDirection = 1;
    GestionRemote(0, ITEM_SWEEP, nullptr, 0);
    // The ring was left on kHz, so a start of 10 Hz must move the unit as well as the number.
    EXPECT_EQ(Int(p, SWEEP_UDEBUT), UNITE_UN);
    EXPECT_DOUBLE_EQ(Val(p, SWEEP_DEBUT), 10);
    EXPECT_DOUBLE_EQ(ConvUnite(Val(p, SWEEP_FIN), Int(p, SWEEP_UFIN)), 2e6);   // not clipped to 999.999 kHz
    EXPECT_DOUBLE_EQ(Val(p, SWEEP_TEMPS), 0.5);
    EXPECT_EQ(Int(p, SWEEP_SOURCE), 2);
    // Source 2 is the one that enables the trigger button.
    EXPECT_FALSE(Dim(p, SWEEP_TRIG));
    EXPECT_EQ(Int(p, SWEEP_DIR), 1);
    RemovePopup(0);
}

// In mode 0 the period, cycles, source and edge are all read back, and polarity is dimmed. The
// period picks its unit: 0.0005 s is shown as 500 µs, then 1 s as 1 in seconds.
TEST_F(Lecture, BurstNCyclesPuisDeclenche)
{
    int p = Panel[2];
    SetCtrlVal(p, BURST_CANAL, 0);
    auto& c = gen().channel(0);
    c.burstOn = true;
    c.burstMode = 0;
    c.burstPeriod = 0.0005;
    c.burstCycles = 7;
    c.burstSource = 2;
    c.burstPhase = 0;
    c.burstTrigger = 2;
    GestionRemote(0, ITEM_BURST, nullptr, 0);
    ASSERT_EQ(GetTopPopup(), p);
    EXPECT_EQ(Int(p, BURST_UPERIODE), UNITE_MICRO);
    EXPECT_NEAR(Val(p, BURST_PERIODE), 500, 1e-9);
    EXPECT_EQ(Int(p, BURST_CYCLES), 7);
    EXPECT_EQ(Int(p, BURST_SOURCE), 2);
    EXPECT_EQ(Int(p, BURST_FRONT), 2);
    EXPECT_FALSE(Dim(p, BURST_TRIG));
    EXPECT_TRUE(Dim(p, BURST_POLARITE));
    EXPECT_EQ(Texte(p, BURST_TXTCYCLES), burst_msgburst[langue]);
    RemovePopup(0);

    c.burstPeriod = 1;
    GestionRemote(0, ITEM_BURST, nullptr, 0);
    EXPECT_EQ(Int(p, BURST_UPERIODE), UNITE_UN);
    EXPECT_DOUBLE_EQ(Val(p, BURST_PERIODE), 1);
    RemovePopup(0);
}

TEST_F(Lecture, BurstPorteSeulementLaPolarite)
{
    int p = Panel[2];
    SetCtrlVal(p, BURST_CANAL, 1);
    SetCtrlVal(p, BURST_PHASE, 45.0);
    SetCtrlVal(p, BURST_CYCLES, 3);
    SetCtrlVal(p, BURST_UPERIODE, UNITE_MILLI);
    // SetCtrlVal changes the ring without running the panel's callback, so TraitBurst is called by
    // hand to bring the period field in line with the new unit before 10 is written.
    TraitBurst(p, BURST_UPERIODE, EVENT_VAL_CHANGED, nullptr, 0, 0);
    SetCtrlVal(p, BURST_PERIODE, 10.0);
    auto& c = gen().channel(1);
    c.burstOn = true;
    c.burstMode = 1;
    c.burstPolarity = 1;
    // Differs from the 45 in the panel on purpose: in mode 1 only the polarity is taken from the
    // generator, so the phase, cycles and period must keep what the panel held.
    c.burstPhase = 90;
    GestionRemote(0, ITEM_BURST, nullptr, 0);
    EXPECT_EQ(Int(p, BURST_MODE), 1);
    EXPECT_EQ(Int(p, BURST_POLARITE), 1);
    EXPECT_DOUBLE_EQ(Val(p, BURST_PHASE), 45.0);
    EXPECT_EQ(Int(p, BURST_CYCLES), 3);
    EXPECT_EQ(Int(p, BURST_UPERIODE), UNITE_MILLI);
    EXPECT_DOUBLE_EQ(Val(p, BURST_PERIODE), 10.0);
    EXPECT_TRUE(Dim(p, BURST_CYCLES));
    EXPECT_FALSE(Dim(p, BURST_POLARITE));
    RemovePopup(0);
}

// Table points are (column, row), four waveforms to a row from number 2 at row 1, so number = 4 ×
// (row - 1) + column + 1. Store 50 falls at row 13, column 1, and store 59 at row 15, column 2.
TEST_F(Lecture, MagasinsOccupesEtVides)
{
    int p = Panel[1];
    for (int i = 0; i < 10; i++)
        gen().store(50 + i).name = "EMPTY";
    gen().store(50).name = "Rampe";
    gen().store(59).name = "Dernier";
    GestionRemote(0, ITEM_ARB, nullptr, 0);
    ASSERT_EQ(GetTopPopup(), p);
    char t[256] = "";
    GetTableCellVal(p, ARB_TABLE, MakePoint(1, 13), t);
    EXPECT_STREQ(t, "Rampe");
    GetTableCellVal(p, ARB_TABLE, MakePoint(2, 15), t);
    EXPECT_STREQ(t, "Dernier");
    int mode = -1;
    // A named store gives a hot cell the user can click; one named EMPTY gives an indicator.
    GetTableCellAttribute(p, ARB_TABLE, MakePoint(1, 13), ATTR_CELL_MODE, &mode);
    EXPECT_EQ(mode, VAL_HOT);
    GetTableCellAttribute(p, ARB_TABLE, MakePoint(2, 13), ATTR_CELL_MODE, &mode);
    EXPECT_EQ(mode, VAL_INDICATOR);
    GetTableCellVal(p, ARB_TABLE, MakePoint(1, 1), t);
    EXPECT_STREQ(t, "StairUp");

    // An empty store cannot be chosen.
    gen().channel(0).arbIndex = 3;
    SetCtrlVal(p, ARB_CANAL, 0);
    // This cell is store 51, still EMPTY, so the channel must keep 3. The click on store 50 then
    // shows that the ring and table do send when the cell is occupied.
    UserClickTableCell(p, ARB_TABLE, MakePoint(2, 13));
    EXPECT_EQ(gen().channel(0).arbIndex, 3);
    UserClickTableCell(p, ARB_TABLE, MakePoint(1, 13));
    EXPECT_EQ(gen().channel(0).arbIndex, 50);
    RemovePopup(0);
}

}  // namespace
