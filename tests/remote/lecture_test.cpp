// Generator menu items 17 and 20..23: panels filled from the simulated generator.
#include "common/settings_panels.h"

#include "../driver/peer.h"

#include "langue/catalogue.h"
#include "remote/copie.h"
#include "remote/lecture.h"
#include "signal/reglage.h"
#include "signal/signal.h"

#include <mutex>
#include <set>

namespace {

using Lecture = Panneaux;

// With no link and no simulator to open, each of the five menu items must stop before its panel:
// nothing on the popup stack and one message titled err_connec.
TEST_F(Lecture, SansGenerateurAucunPanneau) {
    CloseConnexion(G());
    unsetenv("ZEMPRA_VISA_SIM");
    for (int item : {barre::ITEM_PARAM, barre::ITEM_ARB, barre::ITEM_MOD, barre::ITEM_SWEEP, barre::ITEM_BURST}) {
        // Emptied on each turn, so that the count of 1 below belongs to this item alone and not to
        // the ones before it.
        seam.messages.clear();
        GestionRemote(0, item, nullptr, 0);
        EXPECT_EQ(GetPopupDepth(), 0) << item;
        ASSERT_EQ(seam.messages.size(), 1u) << item;
        EXPECT_EQ(seam.messages[0].title, err_connec[langue]) << item;
    }
    // The environment belongs to the whole process: left unset, the tests that run afterwards in
    // it would find no simulator.
    setenv("ZEMPRA_VISA_SIM", "RQ7320", 1);
    ASSERT_TRUE(InitConnexion(G()));
}

// A generator that does not answer: no panel, and the user is told why, once.
TEST_F(Lecture, GenerateurMuetAucunPanneau) {
    // Guards toutMuet, which the filter below reads for each line and the test changes halfway
    // through.
    std::mutex verrou;
    bool toutMuet = false;
    // The filter sees each line with the simulator's answers to it; emptying the list leaves the
    // query without a reply while the link itself stays open.
    Peer pair(Peer::simulator(gen(), [&](const std::string& ligne, std::vector<Peer::Answer>* a) {
        std::lock_guard l(verrou);
        // One CH1 query for each of the five panels opened below. *IDN? is not among them, so
        // connecting still succeeds and only the reading of the settings goes unanswered.
        static const std::set<std::string> muettes = {"C1:BSWV?", "STL?", "C1:MDWV?", "C1:SWWV?", "C1:BTWV?"};
        if (toutMuet || muettes.count(ligne)) a->clear();
    }));
    // The link is closed before the backends are swapped; with the list cleared, the connection
    // that follows has just the socket peer to go to.
    CloseConnexion(G());
    visa::clearBackends();
    visa::registerBackend(std::make_shared<TcpGenerator>(pair.resource()));
    ASSERT_TRUE(InitConnexion(G()));
    for (int item : {barre::ITEM_PARAM, barre::ITEM_ARB, barre::ITEM_MOD, barre::ITEM_SWEEP, barre::ITEM_BURST}) {
        seam.messages.clear();
        GestionRemote(0, item, nullptr, 0);
        EXPECT_EQ(GetPopupDepth(), 0) << item;
        ASSERT_EQ(seam.messages.size(), 1u) << item;
        EXPECT_EQ(seam.messages[0].text, gen_muet[langue]) << item;
        EXPECT_EQ(G().Pcom(), 1) << item;   // *IDN? answered: the link is there
    }
    {
        // The lock is held for the assignment alone. The filter takes the same one, so keeping it
        // during GestionRemote would leave the peer waiting to handle the query.
        std::lock_guard l(verrou);
        toutMuet = true;
    }
    // Now *IDN? gets no reply either, so the same menu item ends differently: lien_perdu instead
    // of gen_muet, and Pcom() falls from 1 to 0.
    seam.messages.clear();
    GestionRemote(0, barre::ITEM_SWEEP, nullptr, 0);
    EXPECT_EQ(GetPopupDepth(), 0);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].text, lien_perdu[langue]);
    EXPECT_EQ(G().Pcom(), 0);
    // The list of backends outlives this test while the peer does not; without the reset, later
    // connections would go to a socket that is gone.
    visa::resetDefaultBackends();
}

// Channels count from 0 in the model, so channel(1) is CH2. On the panel CH2's controls go by
// number: 15 is the shape, 19 the deviation and 21 the mean when the shape is NOISE, with 17, 23
// and 25 dimmed.
TEST_F(Lecture, ParametresGenerauxPuisNoiseEtDeviation) {
    int p = Panel[panneau::PARAM];
    auto& ch2 = gen().channel(1);
    ch2.waveform = FORME_NOISE;
    ch2.stdev = 0.3;
    ch2.mean = 1.5;
    gen().channel(0).waveform = FORME_PULSE;
    gen().channel(0).delay = 0.25;
    gen().channel(0).frequency = 2e6;
    GestionRemote(0, barre::ITEM_PARAM, nullptr, 0);
    ASSERT_EQ(GetTopPopup(), p);
    EXPECT_EQ(Int(p, 15), FORME_NOISE);
    EXPECT_TRUE(Dim(p, 17));
    EXPECT_TRUE(Dim(p, 25));
    EXPECT_TRUE(Dim(p, 23));
    EXPECT_EQ(Label(p, 19), "Stdev");
    EXPECT_DOUBLE_EQ(Val(p, 19), 0.3);
    EXPECT_DOUBLE_EQ(Val(p, 21), 1.5);
    EXPECT_EQ(Int(p, param::FORME), FORME_PULSE);
    EXPECT_EQ(Label(p, param::PHASE), "Delay");
    // The reading picks the unit as well as the number: a delay of 0.25 becomes 250 with
    // UNITE_MILLI, and 2e6 Hz below becomes 2 with UNITE_MEGA.
    EXPECT_EQ(Int(p, param::UPHASE), UNITE_MILLI);
    EXPECT_NEAR(Val(p, param::PHASE), 250, 1e-9);
    EXPECT_EQ(Int(p, param::UFREQ), UNITE_MEGA);
    EXPECT_DOUBLE_EQ(Val(p, param::FREQ), 2);
    EXPECT_EQ(Label(p, param::UFREQ), "from 1µHz to 50MHz");

    // CH2 to NOISE by the user, then a new deviation reaches the generator.
    ch2.waveform = FORME_SINE;
    // The model was put back to SINE just before while the panel still showed NOISE, so finding
    // NOISE there again proves that the choice was sent.
    UserSetCtrlVal(p, 15, FORME_NOISE);
    EXPECT_EQ(ch2.waveform, FORME_NOISE);
    // Comes after the shape, because control 19 stands for the deviation under NOISE; the value
    // must land in stdev.
    UserSetCtrlVal(p, 19, 0.2);
    EXPECT_DOUBLE_EQ(ch2.stdev, 0.2);
    UserClickCtrl(p, param::QUITTER);
    EXPECT_EQ(GetPopupDepth(), 0);
}

TEST_F(Lecture, ModulationFsk) {
    int p = Panel[panneau::MOD];
    // The channel is chosen before the panel opens, since the opening reads the settings of the
    // channel shown there: 0 is channel(0), the one prepared below.
    SetCtrlVal(p, mod::CANAL, 0);
    auto& c = gen().channel(0);
    c.frequency = 100000;
    c.modOn = true;
    c.modType = MOD_FSK;
    // Each modulation type keeps its own settings in the model, so the values go in the MOD_FSK
    // entry, the type made current above.
    c.mod[MOD_FSK].keyFrequency = 2000;
    c.mod[MOD_FSK].hopFrequency = 5e6;
    GestionRemote(0, barre::ITEM_MOD, nullptr, 0);
    ASSERT_EQ(GetTopPopup(), p);
    EXPECT_EQ(Int(p, mod::TYPE), MOD_FSK);
    EXPECT_EQ(Label(p, mod::FREQ), "Key Frequency");
    EXPECT_EQ(Label(p, mod::DEV), "Hop Frequency");
    EXPECT_EQ(Int(p, mod::UFREQ), UNITE_KILO);
    EXPECT_DOUBLE_EQ(Val(p, mod::FREQ), 2);
    // Compared in hertz through ConvUnite, so the check holds whichever unit the panel picked for
    // 5e6; the key frequency above is checked by unit too, 2000 Hz being 2 with UNITE_KILO.
    EXPECT_DOUBLE_EQ(ConvUnite(Val(p, mod::DEV), Int(p, mod::UDEV)), 5e6);
    EXPECT_FALSE(Dim(p, mod::DEV));
    RemovePopup(0);
}

TEST_F(Lecture, ModulationAmFrequencesLues) {
    int p = Panel[panneau::MOD];
    SetCtrlVal(p, mod::CANAL, 1);
    auto& c = gen().channel(1);
    c.frequency = 500;
    c.modOn = true;
    c.modType = MOD_AM;
    c.mod[MOD_AM].depth = 80;
    c.mod[MOD_AM].shape = 5;   // NOISE
    // Each row gives the hertz held by the generator, then the unit and the number expected. With
    // a 500 Hz carrier, 0.5 Hz shows as 500 with UNITE_MILLI, 499.5 stays as it is, and 2000 is
    // not turned into 2 with UNITE_KILO.
    struct {
        double hertz;
        int code;
        double affiche;
    } cas[] = {{0.5, UNITE_MILLI, 500},
               {499.5, UNITE_UN, 499.5},
               {2000, UNITE_UN, 2000}};   // above the carrier: what the generator holds, in the top unit
    for (const auto& k : cas) {
        c.mod[MOD_AM].frequency = k.hertz;
        // The panel is filled when it opens, so each case changes the model first, opens the panel
        // again and removes it at the end of the turn.
        GestionRemote(0, barre::ITEM_MOD, nullptr, 0);
        EXPECT_EQ(Int(p, mod::UFREQ), k.code) << k.hertz;
        EXPECT_DOUBLE_EQ(Val(p, mod::FREQ), k.affiche) << k.hertz;
        EXPECT_DOUBLE_EQ(Val(p, mod::PROF), 80);
        EXPECT_EQ(Int(p, mod::FORME), 5);
        EXPECT_TRUE(Dim(p, mod::FREQ));   // a NOISE shape dims the modulating frequency
        RemovePopup(0);
    }
}

// Two sources for the same fields: with the sweep off the panel goes back to the values it knew,
// with the sweep on it takes those of the generator.
TEST_F(Lecture, SweepLuOuGarde) {
    int p = Panel[panneau::SWEEP];
    SetCtrlVal(p, sweep::CANAL, 0);
    GestionRemote(0, barre::ITEM_SWEEP, nullptr, 0);
    // Kept in hertz, because the edit to 3 kHz may leave another unit on the control; the number
    // alone could not be compared.
    const double avant = ConvUnite(Val(p, sweep::DEBUT), Int(p, sweep::UDEBUT));
    RemovePopup(0);
    UserSetCtrlVal(p, sweep::DEBUT, "3 kHz");          // edited, never applied
    GestionRemote(0, barre::ITEM_SWEEP, nullptr, 0);   // sweep off: what was known, not the edit
    ASSERT_EQ(GetTopPopup(), p);
    EXPECT_DOUBLE_EQ(ConvUnite(Val(p, sweep::DEBUT), Int(p, sweep::UDEBUT)), avant);
    EXPECT_EQ(Texte(p, sweep::TXTDEBUT), std::string(sweep_msgfrq[langue]) + " 50MHz");
    RemovePopup(0);

    // From here the sweep is on, with values unlike those shown so far, so that each check below
    // proves a reading from the generator.
    auto& c = gen().channel(0);
    c.sweepOn = true;
    c.sweepStart = 10;
    c.sweepStop = 2e6;
    c.sweepTime = 0.5;
    c.sweepSource = 2;
    c.sweepDirection = 1;
    GestionRemote(0, barre::ITEM_SWEEP, nullptr, 0);
    // Start and stop have a unit each: 10 Hz stays 10 with UNITE_UN although the stop is at 2e6
    // Hz.
    EXPECT_EQ(Int(p, sweep::UDEBUT), UNITE_UN);
    EXPECT_DOUBLE_EQ(Val(p, sweep::DEBUT), 10);
    EXPECT_DOUBLE_EQ(ConvUnite(Val(p, sweep::FIN), Int(p, sweep::UFIN)), 2e6);   // not clipped to 999.999 kHz
    EXPECT_DOUBLE_EQ(Val(p, sweep::TEMPS), 0.5);
    EXPECT_EQ(Int(p, sweep::SOURCE), 2);
    EXPECT_FALSE(Dim(p, sweep::TRIG));
    EXPECT_EQ(Int(p, sweep::DIR), 1);
    RemovePopup(0);
}

// Mode 0 counts cycles, so the polarity is dimmed and the cycles are read. The trigger button
// stays usable with source 2.
TEST_F(Lecture, BurstNCyclesPuisDeclenche) {
    int p = Panel[panneau::BURST];
    SetCtrlVal(p, burst::CANAL, 0);
    auto& c = gen().channel(0);
    c.burstOn = true;
    c.burstMode = 0;
    // 0.0005 s is expected as 500 with UNITE_MICRO, not as 0.5 with UNITE_MILLI; the period of 1
    // tried at the end stays 1 with UNITE_UN.
    c.burstPeriod = 0.0005;
    c.burstCycles = 7;
    c.burstSource = 2;
    c.burstPhase = 0;
    c.burstTrigger = 2;
    GestionRemote(0, barre::ITEM_BURST, nullptr, 0);
    ASSERT_EQ(GetTopPopup(), p);
    EXPECT_EQ(Int(p, burst::UPERIODE), UNITE_MICRO);
    EXPECT_NEAR(Val(p, burst::PERIODE), 500, 1e-9);
    EXPECT_EQ(Int(p, burst::CYCLES), 7);
    EXPECT_EQ(Int(p, burst::SOURCE), 2);
    EXPECT_EQ(Int(p, burst::FRONT), 2);
    EXPECT_FALSE(Dim(p, burst::TRIG));
    EXPECT_TRUE(Dim(p, burst::POLARITE));
    EXPECT_EQ(Texte(p, burst::TXTCYCLES), burst_msgburst[langue]);
    RemovePopup(0);

    c.burstPeriod = 1;
    GestionRemote(0, barre::ITEM_BURST, nullptr, 0);
    EXPECT_EQ(Int(p, burst::UPERIODE), UNITE_UN);
    EXPECT_DOUBLE_EQ(Val(p, burst::PERIODE), 1);
    RemovePopup(0);
}

// In mode 1 just the mode and the polarity are taken from the generator; phase, cycles and period
// must keep what the panel held, so they are filled with known values first.
TEST_F(Lecture, BurstPorteSeulementLaPolarite) {
    int p = Panel[panneau::BURST];
    SetCtrlVal(p, burst::CANAL, 1);
    SetCtrlVal(p, burst::PHASE, 45.0);
    SetCtrlVal(p, burst::CYCLES, 3);
    SetCtrlVal(p, burst::UPERIODE, UNITE_MILLI);
    // The unit's handler is run by hand after SetCtrlVal and before the period is written, so that
    // 10.0 is entered with UNITE_MILLI already in force.
    TraitBurst(p, burst::UPERIODE, EVENT_VAL_CHANGED, nullptr, 0, 0);
    SetCtrlVal(p, burst::PERIODE, 10.0);
    auto& c = gen().channel(1);
    c.burstOn = true;
    c.burstMode = 1;
    c.burstPolarity = 1;
    // Deliberately not the 45 put on the panel: if the reading copied the phase in this mode, the
    // check below would find 90.
    c.burstPhase = 90;
    GestionRemote(0, barre::ITEM_BURST, nullptr, 0);
    EXPECT_EQ(Int(p, burst::MODE), 1);
    EXPECT_EQ(Int(p, burst::POLARITE), 1);
    EXPECT_DOUBLE_EQ(Val(p, burst::PHASE), 45.0);
    EXPECT_EQ(Int(p, burst::CYCLES), 3);
    EXPECT_EQ(Int(p, burst::UPERIODE), UNITE_MILLI);
    EXPECT_DOUBLE_EQ(Val(p, burst::PERIODE), 10.0);
    EXPECT_TRUE(Dim(p, burst::CYCLES));
    EXPECT_FALSE(Dim(p, burst::POLARITE));
    RemovePopup(0);
}

TEST_F(Lecture, MagasinsOccupesEtVides) {
    int p = Panel[panneau::ARB];
    // Stores 50 to 59 are all marked free by the name EMPTY, then the first and the last get a
    // name, so both ends of the range are tested whatever the simulator held.
    for (int i = 0; i < 10; i++) gen().store(50 + i).name = "EMPTY";
    gen().store(50).name = "Rampe";
    gen().store(59).name = "Dernier";
    GestionRemote(0, barre::ITEM_ARB, nullptr, 0);
    ASSERT_EQ(GetTopPopup(), p);
    char t[256] = "";
    // MakePoint takes the column, then the row: store 50 sits at column 1, row 13, and store 59 at
    // column 2, row 15.
    GetTableCellVal(p, arb::TABLE, MakePoint(1, 13), t);
    EXPECT_STREQ(t, "Rampe");
    GetTableCellVal(p, arb::TABLE, MakePoint(2, 15), t);
    EXPECT_STREQ(t, "Dernier");
    int mode = -1;
    // The cell mode carries the rule: a named store is VAL_HOT and can be clicked, a free one is
    // VAL_INDICATOR and just shows its text.
    GetTableCellAttribute(p, arb::TABLE, MakePoint(1, 13), ATTR_CELL_MODE, &mode);
    EXPECT_EQ(mode, VAL_HOT);
    GetTableCellAttribute(p, arb::TABLE, MakePoint(2, 13), ATTR_CELL_MODE, &mode);
    EXPECT_EQ(mode, VAL_INDICATOR);
    GetTableCellVal(p, arb::TABLE, MakePoint(1, 1), t);
    EXPECT_STREQ(t, "StairUp");

    // An empty store cannot be chosen.
    gen().channel(0).arbIndex = 3;
    SetCtrlVal(p, arb::CANAL, 0);
    // The channel was set to index 3 beforehand, so a click that wrongly went through would show;
    // the click on store 50 after it does change the index.
    UserClickTableCell(p, arb::TABLE, MakePoint(2, 13));
    EXPECT_EQ(gen().channel(0).arbIndex, 3);
    UserClickTableCell(p, arb::TABLE, MakePoint(1, 13));
    EXPECT_EQ(gen().channel(0).arbIndex, 50);
    RemovePopup(0);
}

}   // namespace

namespace {

// Each panel shows whether its mode is on for the chosen channel, reads that channel back when the
// choice changes, and switches the mode off there only.
TEST_F(Lecture, SweepEtBurstParCanalEtArret) {
    // One row per panel lets the same steps run on both. marche returns a reference to the
    // channel's on flag, so the test sets it and reads it back through the same pointer.
    struct Mode {
        const char* nom;
        int panneau, canal, etat, arret, valeur;   // valeur: a numeric that differs between the channels
        bool& (*marche)(int ch);
    } const modes[] = {
        {"sweep", panneau::SWEEP, sweep::CANAL, sweep::ETAT, sweep::ARRET, sweep::TEMPS,
         [](int ch) -> bool& { return gen().channel(ch).sweepOn; }},
        {"burst", panneau::BURST, burst::CANAL, burst::ETAT, burst::ARRET, burst::CYCLES,
         [](int ch) -> bool& { return gen().channel(ch).burstOn; }},
    };
    const std::string uir = std::string(ZEMPRA_BIN_DIR) + "/zempra.uir";
    // Loaded for this test because the messages checked below are written on the main panel, not
    // on the popup.
    Panel[panneau::PRINC] = LoadPanel(0, uir.c_str(), panneau::PRINC);   // its status line
    auto statut = [] {
        char t[512] = "";
        GetCtrlVal(Panel[panneau::PRINC], princ::STATUT, t);
        return std::string(t);
    };
    for (const Mode& m : modes) {
        const int p = Panel[m.panneau];
        m.marche(0) = false;
        m.marche(1) = true;
        if (m.panneau == panneau::SWEEP)
            gen().channel(1).sweepTime = 7.5;
        else
            gen().channel(1).burstCycles = 42;
        // Opened on CH1, whose mode is off: there is nothing to stop, hence the dimmed button. CH2
        // is on with 7.5 or 42, so the change of channel must show.
        SetCtrlVal(p, m.canal, 0);
        GestionRemote(0, m.panneau == panneau::SWEEP ? barre::ITEM_SWEEP : barre::ITEM_BURST, nullptr, 0);
        ASSERT_EQ(GetTopPopup(), p) << m.nom;
        EXPECT_EQ(Texte(p, m.etat), mode_arret[langue]) << m.nom;
        EXPECT_TRUE(Dim(p, m.arret)) << m.nom;

        UserSetCtrlVal(p, m.canal, 1);   // CH2: its own values, and on
        EXPECT_EQ(Texte(p, m.etat), mode_marche[langue]) << m.nom;
        EXPECT_FALSE(Dim(p, m.arret)) << m.nom;
        EXPECT_DOUBLE_EQ(Val(p, m.valeur), m.panneau == panneau::SWEEP ? 7.5 : 42) << m.nom;

        UserClickCtrl(p, m.arret);
        EXPECT_FALSE(m.marche(1)) << m.nom;
        EXPECT_EQ(statut(), std::string("Sent to CH2: ") + (m.panneau == panneau::SWEEP ? "Sweep OFF" : "Burst OFF"));
        EXPECT_EQ(Texte(p, m.etat), mode_arret[langue]) << m.nom;
        EXPECT_TRUE(Dim(p, m.arret)) << m.nom;

        // Apply turns the mode on again for CH2; CH1, off since the start, shows whether the
        // command went to the wrong channel.
        UserClickCtrl(p, m.panneau == panneau::SWEEP ? sweep::APPLIQUER : burst::APPLIQUER);
        EXPECT_TRUE(m.marche(1)) << m.nom;
        EXPECT_FALSE(m.marche(0)) << m.nom;
        EXPECT_EQ(Texte(p, m.etat), mode_marche[langue]) << m.nom;
        // rfind from position 0 matches only at the start of the line; the settings that follow
        // the mode's name are left unchecked.
        EXPECT_EQ(statut().rfind(std::string("Sent to CH2: ") + (m.panneau == panneau::SWEEP ? "Sweep" : "Burst"), 0),
                  0u)
            << statut();
        RemovePopup(0);
    }
    DiscardPanel(Panel[panneau::PRINC]);
    // The entry goes back to 0 with the panel: the copy test below loads a main panel only when it
    // finds no positive handle here.
    Panel[panneau::PRINC] = 0;
}

}   // namespace

// Two generators, the workspace's simulated RQ7320 and an RQ7310 served on a socket. A panel opened with
// one selected names it in its title and sends there, the other reading back unchanged; it still sends
// there once the selector has moved to the other. Its generator gone while it shows, it sends nowhere.
TEST_F(Lecture, ChaquePanneauGardeSonGenerateur) {
    // Declared before the peer that serves it, so it is destroyed after it and the peer never
    // answers from a dead instrument.
    sim::Instrument rq7310(sim::Model::RQ7310);
    Peer pair(Peer::simulator(rq7310));
    // Taken before the second generator is added, because adding one also selects it: from then on
    // G() is b, as the assertion checks.
    Generateur& a = G();
    Generateur& b = workspace().ajouteGenerateur();
    ASSERT_EQ(&G(), &b);
    ASSERT_TRUE(ConnecteRessource(b, pair.resource()));
    const int p = Panel[panneau::PARAM];
    // Asks the generator itself for CH1's frequency, in hertz. The other variables are there
    // because rq7310_Setup fills them all in one call.
    auto frequence = [](Generateur& g) {
        int w = 0, unite = 0, sortie = 0;
        double f = 0, am = 0, o = 0, ph = 0, sym = 0;
        EXPECT_EQ(rq7310_Setup(g, 0, &w, &f, &unite, &am, &o, &ph, &sym, &sortie), 0);
        return ConvUnite(f, unite);
    };
    const double fa = frequence(a);

    GestionRemote(0, barre::ITEM_PARAM, nullptr, 0);
    ASSERT_EQ(GetTopPopup(), p);
    char titre[512] = "";
    GetPanelAttribute(p, ATTR_TITLE, titre);
    EXPECT_TRUE(std::string(titre).ends_with(" — RQ7310 S/N:RQ7310S000087")) << titre;
    UserSetCtrlVal(p, param::UFREQ, UNITE_KILO);
    UserSetCtrlVal(p, param::FREQ, "3.25 kHz");
    // 3.25 kHz must arrive as 3250 on b, while a still gives the frequency noted before the panel
    // opened.
    EXPECT_DOUBLE_EQ(frequence(b), 3250);
    EXPECT_DOUBLE_EQ(frequence(a), fa);   // read back unchanged from the other

    workspace().choisitGenerateur(a);   // the selector moves; the panel stays with b
    UserSetCtrlVal(p, param::FREQ, "4.5 kHz");
    EXPECT_DOUBLE_EQ(frequence(b), 4500);
    EXPECT_DOUBLE_EQ(frequence(a), fa);
    RemovePopup(0);

    // The link between panel and generator is made at opening: the same panel, removed and opened
    // again, now names a and sends 6 kHz there, with b left at 4500.
    GestionRemote(0, barre::ITEM_PARAM, nullptr, 0);   // opened again: on a now
    ASSERT_EQ(GetTopPopup(), p);
    GetPanelAttribute(p, ATTR_TITLE, titre);
    EXPECT_TRUE(std::string(titre).ends_with(" — RQ7320 S/N:RQ7320S000142")) << titre;
    UserSetCtrlVal(p, param::UFREQ, UNITE_KILO);
    UserSetCtrlVal(p, param::FREQ, "6 kHz");
    EXPECT_DOUBLE_EQ(frequence(a), 6000);
    EXPECT_DOUBLE_EQ(frequence(b), 4500);

    // b bound to the panel, then taken out while the panel shows: nothing reaches a.
    RemovePopup(0);
    workspace().choisitGenerateur(b);
    GestionRemote(0, barre::ITEM_PARAM, nullptr, 0);
    ASSERT_EQ(GetTopPopup(), p);
    // With b gone, a becomes the selected generator. A panel that fell back on the selection would
    // send it 7 kHz; a staying at 6000 proves that it does not.
    RetireGenerateur(b);
    ASSERT_EQ(&G(), &a);
    UserSetCtrlVal(p, param::FREQ, "7 kHz");
    EXPECT_DOUBLE_EQ(frequence(a), 6000);
    RemovePopup(0);
}

// Copy channel setup to...: the RQ7320's CH1 to the RQ7310's CH2 served on a socket, then what the RQ7310
// cannot play; the status line says what was copied and whether the target read back the same.
TEST_F(Lecture, CopieUneVoieVersUnAutreGenerateur) {
    if (Panel[panneau::PRINC] <= 0)
        Panel[panneau::PRINC] = LoadPanel(0, (std::string(ZEMPRA_BIN_DIR) + "/zempra.uir").c_str(), panneau::PRINC);
    sim::Instrument rq7310(sim::Model::RQ7310);
    Peer pair(Peer::simulator(rq7310));
    Generateur& a = G();
    Generateur& b = workspace().ajouteGenerateur();
    // Takes b out on every way out, including a failed ASSERT, which returns at once. Declared
    // after the peer, it runs first, while the socket is still served.
    struct Retire {
        Generateur& g;
        ~Retire() { RetireGenerateur(g); }
    } garde{b};
    ASSERT_TRUE(ConnecteRessource(b, pair.resource()));
    auto statut = [] {
        std::string t;
        GetCtrlVal(Panel[panneau::PRINC], princ::STATUT, &t);
        return t;
    };
    ASSERT_EQ(rq7310_MainFreq(a, 0, 2500), 0);
    ASSERT_EQ(rq7310_MainAmplitude(a, 0, FORME_SINE, 3), 0);

    // Source and its channel, then target and its channel, counted from 0: CH1 of a goes to CH2 of
    // b. True means that the reading back agreed.
    EXPECT_TRUE(CopieCanal(a, 0, b, 1));
    EXPECT_EQ(statut(),
              "Sent to RQ7310 S/N:RQ7310S000087 CH2: copy of RQ7320 S/N:RQ7320S000142 CH1 (basic wave, "
              "modulation OFF, sweep OFF, burst OFF); read back: the same");
    EXPECT_DOUBLE_EQ(rq7310.channel(1).frequency, 2500);
    EXPECT_DOUBLE_EQ(rq7310.channel(1).amplitude, 3);
    EXPECT_NE(rq7310.channel(0).frequency, 2500);   // the other channel left alone

    // 30 MHz is accepted by the source but not by the target: the copy returns false, the status
    // names the part that differs, and CH2 keeps the 2500 Hz of the first copy.
    ASSERT_EQ(rq7310_MainFreq(a, 0, 30e6), 0);
    EXPECT_FALSE(CopieCanal(a, 0, b, 1));
    EXPECT_EQ(statut(),
              "Sending to RQ7310 S/N:RQ7310S000087 CH2 failed: copy of RQ7320 S/N:RQ7320S000142 CH1; read "
              "back: differs (basic wave)");
    EXPECT_DOUBLE_EQ(rq7310.channel(1).frequency, 2500);
    // Success and failure are both told on the status line alone, with no message box.
    EXPECT_TRUE(seam.messages.empty());
}
