// The session against the simulated generator and a scripted one; the toolbar's connection items.
#include "common/seam.h"
#include "driver/rq7310.h"
#include "editor/edition.h"
#include "langue/catalogue.h"
#include "peer.h"
#include "platform/toolbar/toolbar.h"
#include "platform/ui/userint.h"
#include "remote/transfert.h"
#include "script_backend.h"
#include "shell/main.h"
#include "shell/traduction.h"
#include "shell/workspace.h"
#include "simulator/visa_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// The generator the tests act on: the workspace's current one.
Generateur& G() { return workspace().generateur(); }

struct Item {
    int kind = -1;
    std::string description, value, image;
};

// Each test starts with the main panel, its toolbar and a disconnected generator, and a seam that
// records messages instead of showing them. The generator belongs to the workspace rather than the
// fixture, so its state is put back here.
class Session : public testing::Test {
protected:
    void SetUp() override {
        InitUserInterface(nullptr, nullptr);
        Panel[panneau::PRINC] = LoadPanel(0, (std::string(ZEMPRA_BIN_DIR) + "/zempra.uir").c_str(), panneau::PRINC);
        // A failed assertion in SetUp skips the test body, which could do nothing without the
        // panel.
        ASSERT_GT(Panel[panneau::PRINC], 0);
        menu = GetPanelMenuBar(Panel[panneau::PRINC]);
        langue = 1;
        // Back to disconnected, with a ceiling of 25 MHz, whatever the previous test left.
        G().Adopte(0, 0, 25000000.0, false);
        ConnecteLangue();
        ConnecteLangueConnexion();
        workspace().setLangue(1);   // builds the toolbar, then the connection button at its end
        ASSERT_NE(gToolbar, 0);
        SetUiSeam(&seam_);
    }
    void TearDown() override {
        // A question asked during any test of this fixture makes it fail here, without each test
        // having to check.
        EXPECT_TRUE(seam_.questions.empty()) << "no question expected";
        // Closed while the panel and the toolbar still exist, since disconnecting updates the
        // toolbar.
        if (G().Pcom()) CloseConnexion(G());
        SetUiSeam(nullptr);
        // The variable goes first, so that the backends set up again no longer offer a simulated
        // generator to the next test.
        unsetenv(sim::kVisaEnvironment);
        visa::resetDefaultBackends();
        if (gToolbar) Toolbar_Discard(gToolbar);
        gToolbar = 0;
        DiscardPanel(Panel[panneau::PRINC]);
        Panel[panneau::PRINC] = 0;
    }
    void simulate(const char* model) {
        // Set before the reset, so that the default backends are made with the simulator in place.
        setenv(sim::kVisaEnvironment, model, 1);
        visa::resetDefaultBackends();
    }
    std::shared_ptr<Script> script() {
        auto s = std::make_shared<Script>();
        // The other backends are removed, so the search for a generator can only find the scripted
        // one.
        visa::clearBackends();
        visa::registerBackend(std::make_shared<ScriptBackend>(s));
        return s;
    }
    // Positions count from 1: the last of 18 items is item 18.
    Item item(int position) {
        Item i;
        Toolbar_GetItemInfo(gToolbar, position, &i.kind, &i.description, nullptr, &i.value, &i.image);
        return i;
    }
    // Disconnected, the connection button is the last of 18 items and shows the stop image; a
    // connection adds a 19th with the identification.
    void expectDisconnectedToolbar() {
        EXPECT_EQ(Toolbar_GetNumItems(gToolbar), 18);
        Item button = item(18);
        EXPECT_EQ(button.kind, kToggleButton);
        EXPECT_EQ(button.description, panelCom[langue]);
        EXPECT_EQ(button.image, "toolbar/stop.bmp");
    }
    RecordingSeam seam_;
};

}   // namespace

TEST_F(Session, ConnectsToTheSimulatedRQ7320AndTogglesFromTheToolbar) {
    expectDisconnectedToolbar();
    simulate("RQ7320");
    EXPECT_EQ(InitConnexion(G()), 1);
    EXPECT_EQ(G().Pcom(), 1);
    // SetUp left 25 MHz, so this value comes from the model just identified.
    EXPECT_EQ(G().FreqMax(), 50000000.0);
    EXPECT_EQ(G().identRQ(), "RQ7320 - v2.01.01.19R4 - S/N:RQ7320S000142");
    EXPECT_TRUE(seam_.messages.empty());
    ASSERT_EQ(Toolbar_GetNumItems(gToolbar), 19);
    EXPECT_EQ(item(18).image, "toolbar/go.bmp");
    EXPECT_EQ(item(19).kind, kText);
    EXPECT_EQ(item(19).value, G().identRQ() + "   (simulated)");   // with the kind of link
    // 30 MHz is under this model's 50 MHz; the RQ7310 refuses the same call with -2.
    EXPECT_EQ(rq7310_MainFreq(G(), 0, 30000000), 0);

    // The button disconnects without a question, then connects again.
    Toolbar_ClickItem(gToolbar, 18);
    EXPECT_EQ(G().Pcom(), 0);
    EXPECT_EQ(G().instrument().session(), 0u);
    expectDisconnectedToolbar();
    EXPECT_EQ(rq7310_MainFreq(G(), 0, 1000), VI_ERROR_INV_OBJECT);   // a closed session
    // The same button serves both ways; the state of the connection decides which.
    Toolbar_ClickItem(gToolbar, 18);
    EXPECT_EQ(G().Pcom(), 1);
    EXPECT_EQ(Toolbar_GetNumItems(gToolbar), 19);
    EXPECT_TRUE(seam_.messages.empty());
}

TEST_F(Session, ConnectsToTheSimulatedRQ7310) {
    simulate("RQ7310");
    // Starts from the other model's ceiling, so that the 25 MHz below must come from the
    // connection and not from SetUp.
    G().Adopte(0, 0, 50000000.0, false);
    EXPECT_EQ(InitConnexion(G()), 1);
    EXPECT_EQ(G().FreqMax(), 25000000.0);
    EXPECT_EQ(G().identRQ(), "RQ7310 - v2.01.01.19R4 - S/N:RQ7310S000087");
    // 30 MHz is over the 25 MHz ceiling and is refused with -2.
    EXPECT_EQ(rq7310_MainFreq(G(), 0, 30000000), -2);
    CloseConnexion(G());
    EXPECT_EQ(G().FreqMax(), 25000000.0);   // kept after disconnecting
}

// ZEMPRA_RESOURCE names the generator's resource: here the simulator on a raw socket, with no USB
// search at all (the simulated USB generator is not asked for).
TEST_F(Session, TheNamedResourceIsOpenedInsteadOfSearchingUsb) {
    sim::Instrument gen(sim::Model::RQ7310);
    // Declared after the instrument, so it is destroyed first and its thread no longer uses `gen`
    // when that goes.
    Peer peer(Peer::simulator(gen, [](const std::string&, std::vector<Peer::Answer>*) {}));
    // An RQ7320 is on offer over USB as well: finding an RQ7310 below shows that the named
    // resource was taken.
    simulate("RQ7320");
    setenv("ZEMPRA_RESOURCE", peer.resource().c_str(), 1);
    EXPECT_EQ(InitConnexion(G()), 1);
    // Removed at once, because the environment is shared by the whole process and later tests must
    // search as usual.
    unsetenv("ZEMPRA_RESOURCE");
    EXPECT_EQ(G().identRQ(), "RQ7310 - v2.01.01.19R4 - S/N:RQ7310S000087");
    EXPECT_EQ(item(19).value, G().identRQ() + "   (LAN)");
    // 1234 Hz is set here and read back below as 1.234.
    EXPECT_EQ(rq7310_MainFreq(G(), 0, 1234), 0);
    int forme = 0, unite = 0, sortie = 0;
    double f = 0, a = 0, o = 0, ph = 0, sym = 0;
    EXPECT_EQ(rq7310_Setup(G(), 0, &forme, &f, &unite, &a, &o, &ph, &sym, &sortie), 0);
    EXPECT_DOUBLE_EQ(f, 1.234);   // read back over the same link, in kHz
    CloseConnexion(G());
}

// Two generator objects at once, the workspace's on the simulated USB RQ7320 and another on an
// RQ7310 over a socket: each keeps its own model, identification and store names, a command goes
// to its own generator only, and a lost link closes that one alone (the toolbar, which shows the
// workspace's, is left alone).
TEST_F(Session, TwoGeneratorsAreIndependent) {
    sim::Instrument rq7310(sim::Model::RQ7310);
    Peer peer(Peer::simulator(rq7310));
    simulate("RQ7320");
    // The very instrument that the simulated USB link talks to, so the test can look at its state
    // directly.
    sim::Instrument& rq7320 = sim::simulatedInstrument(sim::Model::RQ7320);
    ASSERT_EQ(InitConnexion(G()), 1);
    Generateur autre;
    ASSERT_EQ(autre.OuvreLiaison(peer.resource(), 300), 1);
    EXPECT_EQ(G().FreqMax(), 50000000.0);
    EXPECT_EQ(autre.FreqMax(), 25000000.0);
    EXPECT_EQ(autre.identRQ(), "RQ7310 - v2.01.01.19R4 - S/N:RQ7310S000087");
    EXPECT_EQ(G().identRQ(), "RQ7320 - v2.01.01.19R4 - S/N:RQ7320S000142");

    EXPECT_EQ(rq7310_MainFreq(autre, 1, 4321), 0);
    EXPECT_EQ(rq7310_MainFreq(G(), 1, 30000000), 0);
    EXPECT_EQ(rq7310_MainFreq(autre, 1, 30000000), -2);   // over the RQ7310's ceiling: nothing sent
    // Read back over each link: CH2 in kHz on the RQ7310, in MHz on the RQ7320.
    auto frequence = [](Generateur& g, int* unite) {
        int w = 0, out = 0;
        double f = 0, a = 0, o = 0, ph = 0, sym = 0;
        EXPECT_EQ(rq7310_Setup(g, 1, &w, &f, unite, &a, &o, &ph, &sym, &out), 0);
        return f;
    };
    int unite = 0;
    EXPECT_DOUBLE_EQ(frequence(autre, &unite), 4.321);
    EXPECT_EQ(unite, 4);
    EXPECT_DOUBLE_EQ(frequence(G(), &unite), 30.0);
    EXPECT_EQ(unite, 5);
    // Checked in the instrument itself, in Hz: the commands for the other generator did not reach
    // it.
    EXPECT_DOUBLE_EQ(rq7320.channel(1).frequency, 30000000.0);

    // The instrument's store 50 is the first of the ten user stores, hence name 0 below.
    rq7310.store(50).name = "MINE";
    ASSERT_EQ(rq7310_ArbName(autre), 0);
    ASSERT_EQ(rq7310_ArbName(G()), 0);
    EXPECT_STREQ(autre.NomStock(0), "MINE");
    EXPECT_STRNE(G().NomStock(0), "MINE");

    int lost = 0;
    QObject::connect(&autre, &Generateur::liaisonPerdue, [&] { ++lost; });
    // Returns once the connection is cut, so the next query is sure to meet a dead link.
    peer.setDown(true);
    int arb = 0;
    EXPECT_LT(rq7310_getArb(autre, 0, &arb), 0);
    // The signal comes once for the loss, and by the time the call returns the session is closed.
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(autre.Pcom());
    EXPECT_EQ(autre.instrument().session(), 0u);
    ASSERT_EQ(seam_.messages.size(), 1u);
    EXPECT_EQ(seam_.messages[0].text, lien_perdu[langue]);
    EXPECT_TRUE(G().Pcom());
    EXPECT_EQ(Toolbar_GetNumItems(gToolbar), 19);   // still the workspace's, connected
    EXPECT_EQ(rq7310_MainFreq(G(), 0, 1000), 0);
    CloseConnexion(G());
}

TEST_F(Session, WithoutGeneratorTheMessageInTheCurrentLanguage) {
    // Leaves the language at 0; SetUp puts it back to 1 for the next test.
    for (int l : {1, 0}) {
        langue = l;
        seam_.messages.clear();
        EXPECT_EQ(InitConnexion(G()), 0);
        ASSERT_EQ(seam_.messages.size(), 1u);
        EXPECT_EQ(seam_.messages[0].title, err_connec[l]);
        EXPECT_EQ(seam_.messages[0].text, mes_generator[l]);
        // A failed attempt must release the resource manager too, not just the session.
        EXPECT_EQ(G().instrument().resourceManager(), 0u);
        expectDisconnectedToolbar();
    }
    // The texts themselves are checked here, as the loop only compares them with their own tables.
    EXPECT_STREQ(err_connec[1], "Unable to connect");
    EXPECT_STREQ(mes_generator[1], "Check your link with the generator");
}

TEST_F(Session, ScriptedIdentificationReplies) {
    auto s = script();
    // The model is recognised in lower case and kept as received. The reply gives the serial
    // before the version; the identification shows them the other way round.
    s->replies.push_back("rq instruments,rq7320,sn123,1.2.3\n");
    EXPECT_EQ(InitConnexion(G()), 1);
    // A lone line feed goes out before the identification query.
    EXPECT_EQ(s->writes, (std::vector<std::string>{"\n", "*IDN?\n"}));
    EXPECT_EQ(G().FreqMax(), 50000000.0);
    EXPECT_EQ(G().identRQ(), "rq7320 - v1.2.3 - S/N:sn123");
    // Already connected: no I/O, no toolbar change.
    EXPECT_EQ(InitConnexion(G()), 1);
    EXPECT_EQ(s->writes.size(), 2u);
    CloseConnexion(G());
    EXPECT_EQ(s->openConnections, 0);

    // Fields longer than their texts are cut.
    s->replies.push_back("M,RQ7310-" + std::string(20, 'X') + "," + std::string(40, 'S') + "," + std::string(20, 'V'));
    // Of the 27 characters of the model 15 are kept, and of the 40 of the serial 31; the 20 of the
    // version fit whole. This reply has no line feed at its end and must be accepted all the same.
    seam_.messages.clear();
    EXPECT_EQ(InitConnexion(G()), 1);
    EXPECT_EQ(G().identRQ(),
              "RQ7310-" + std::string(8, 'X') + " - v" + std::string(20, 'V') + " - S/N:" + std::string(31, 'S'));
    EXPECT_TRUE(seam_.messages.empty());
}

TEST_F(Session, OtherModelsAreRefusedWithBothSessionsClosed) {
    auto s = script();
    // The first reply is well formed but names another model; the empty string stands for no reply
    // at all.
    for (const char* reply : {"RQ Instruments,RQ7330,SN,1.0\n", ""}) {
        s->replies.clear();
        // Nothing is queued for the empty case, so the read times out; an empty string in the
        // queue would count as a reply of no bytes.
        if (*reply) s->replies.push_back(reply);
        seam_.messages.clear();
        EXPECT_EQ(InitConnexion(G()), 0) << reply;
        EXPECT_EQ(G().Pcom(), 0);
        EXPECT_EQ(G().instrument().session(), 0u);
        EXPECT_EQ(G().instrument().resourceManager(), 0u);
        // Refusing the model must also let go of the connection, or it would stay open with no
        // session to close it.
        EXPECT_EQ(s->openConnections, 0);
        ASSERT_EQ(seam_.messages.size(), 1u);
        EXPECT_EQ(seam_.messages[0].title, err_connec[langue]);
        expectDisconnectedToolbar();
    }
}

TEST_F(Session, StoreRoundTripThroughTheSimulator) {
    simulate("RQ7320");
    ASSERT_EQ(InitConnexion(G()), 1);
    // Whole values from -8192 to 8191: point 0 gives -8192, point 1 gives -8185, and point 2341
    // would wrap to -8189 (16387 % 16384 = 3).
    for (int i = 0; i < NB_POINTS; ++i) Trace()[i] = (i * 7) % 16384 - 8192;
    std::vector<double> sent(Trace(), Trace() + NB_POINTS);
    EXPECT_EQ(rq7310_ArbStores(G(), 3, "RoundTrip", Trace(), 1000, 2, 0), 0);
    // Cleared, so that the comparison below can only succeed with points read from the generator.
    for (int i = 0; i < NB_POINTS; ++i) Trace()[i] = 0;
    EXPECT_EQ(rq7310_ArbRead(G(), 3, Trace()), 0);
    EXPECT_EQ(std::vector<double>(Trace(), Trace() + NB_POINTS), sent);

    EXPECT_EQ(rq7310_ArbName(G()), 0);
    ASSERT_NE(G().NomStock(9), nullptr);
    // Store numbers count from 1 and names from 0, so store 3 is name 2.
    EXPECT_STREQ(G().NomStock(2), "RoundTrip");
    // Store 10 must still have its original name, so a test that renames the stores has to put it
    // back.
    EXPECT_STREQ(G().NomStock(9), "EMPTY");
}

TEST_F(Session, LongStoreNamesKeepTheNextReplyInStep) {
    // Ten names of the 63 characters the send panel allows: the store list must still fit
    // the 1000-byte read, or its tail would be taken for the reply to the next query.
    simulate("RQ7320");
    ASSERT_EQ(InitConnexion(G()), 1);
    std::string longName(63, 'N');
    for (int store = 1; store <= 10; ++store)
        EXPECT_EQ(rq7310_ArbStores(G(), store, longName.c_str(), Trace(), 1000, 2, 0), 0);
    EXPECT_EQ(rq7310_ArbName(G()), 0);
    ASSERT_EQ(G().NomARB.size(), 10u);
    // Only the first 29 of the 63 characters come back in the list.
    for (const std::string& n : G().NomARB) EXPECT_EQ(n, std::string(29, 'N'));
    int w, unit, out;
    double f, a, o, ph, sym;
    // A query of another kind straight after the list: 2 can only come back if its reply is its
    // own and not the end of the list.
    rq7310_ConfigMain(G(), 0, 2);
    EXPECT_EQ(rq7310_Setup(G(), 0, &w, &f, &unit, &a, &o, &ph, &sym, &out), 0);
    EXPECT_EQ(w, 2);
    // The simulated instrument outlives the test, so its ten stores, 50 to 59, get back the name
    // other tests expect.
    for (int n = 50; n < 60; ++n) sim::simulatedInstrument(sim::Model::RQ7320).store(n).name = "EMPTY";
}

TEST_F(Session, LongestBasicWaveReplyFitsItsRead) {
    // Values with every decimal used: the reply must still fit the 200-byte read, or the
    // output query would take its tail and every later query the previous reply.
    simulate("RQ7320");
    ASSERT_EQ(InitConnexion(G()), 1);
    // The frequency comes back as 12.34567812 with unit 5, that is to the hundredth of a hertz;
    // the other values keep all their decimals.
    EXPECT_EQ(rq7310_SendSetup(G(), 0, 3, 12345678.123457, 19.876543, -9.876543, 1999.987654, 33.333333, 1), 0);
    int w, unit, out;
    double f, a, o, ph, sym;
    // The second pass would fail if the first had left part of a reply unread.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(rq7310_Setup(G(), 0, &w, &f, &unit, &a, &o, &ph, &sym, &out), 0);
        EXPECT_EQ(w, 3);
        EXPECT_DOUBLE_EQ(f, 12.34567812);
        EXPECT_EQ(unit, 5);
        EXPECT_DOUBLE_EQ(a, 19.876543);
        EXPECT_DOUBLE_EQ(o, -9.876543);
        EXPECT_DOUBLE_EQ(ph, 1999.987654);
        EXPECT_DOUBLE_EQ(sym, 33.333333);
        EXPECT_EQ(out, 1);
    }
}

TEST_F(Session, EveryModeRoundTripsThroughTheSimulator) {
    simulate("RQ7320");
    ASSERT_EQ(InitConnexion(G()), 1);
    int w, unit, out;
    double f, a, o, ph, sym;
    EXPECT_EQ(rq7310_SendSetup(G(), 1, 3, 2500, 3, 0.5, 0.00125, 20, 1), 0);
    EXPECT_EQ(rq7310_Setup(G(), 1, &w, &f, &unit, &a, &o, &ph, &sym, &out), 0);
    EXPECT_EQ(w, 3);
    EXPECT_DOUBLE_EQ(f, 2.5);
    EXPECT_EQ(unit, 4);
    EXPECT_DOUBLE_EQ(a, 3);
    EXPECT_DOUBLE_EQ(o, 0.5);
    EXPECT_DOUBLE_EQ(ph, 0.00125);
    EXPECT_DOUBLE_EQ(sym, 20);
    EXPECT_EQ(out, 1);
    // Changes the delay alone, 0.00125 becoming 0.5 in the value that Setup reads back as `ph`.
    EXPECT_EQ(rq7310_MainDelay(G(), 1, 0.5), 0);
    rq7310_Setup(G(), 1, &w, &f, &unit, &a, &o, &ph, &sym, &out);
    EXPECT_DOUBLE_EQ(ph, 0.5);

    int type, shape, source;
    double depth, mf, dev;
    // Type 5 is checked on its frequency, deviation and source; type 6 below on its depth and
    // shape, so between them each value makes the trip.
    EXPECT_EQ(rq7310_setModulation(G(), 0, 5, 0, 20, 700, 0, 1), 0);
    rq7310_getModulation(G(), 0, &type, &depth, &mf, &dev, &shape, &source);
    EXPECT_EQ(type, 5);
    EXPECT_DOUBLE_EQ(mf, 20);
    EXPECT_DOUBLE_EQ(dev, 700);
    EXPECT_EQ(source, 1);
    rq7310_setModulation(G(), 0, 6, 45, 10, 0, 2, 0);
    rq7310_getModulation(G(), 0, &type, &depth, &mf, &dev, &shape, &source);
    EXPECT_EQ(type, 6);
    EXPECT_DOUBLE_EQ(depth, 45);
    EXPECT_EQ(shape, 2);
    rq7310_setModulation(G(), 0, 0, 0, 0, 0, 0, 0);
    rq7310_getModulation(G(), 0, &type, &depth, &mf, &dev, &shape, &source);
    EXPECT_EQ(type, 0);

    int state, src, trig, law, dir;
    double start, stop, time;
    EXPECT_EQ(rq7310_setSweep(G(), 1, 10, 1000, 0.5, 1, 1, 1, 1), 0);
    rq7310_getSweep(G(), 1, &state, &start, &stop, &time, &src, &trig, &law, &dir);
    EXPECT_EQ(state, 1);
    EXPECT_DOUBLE_EQ(start, 10);
    EXPECT_DOUBLE_EQ(stop, 1000);
    EXPECT_DOUBLE_EQ(time, 0.5);
    // The source, trigger, law and direction were each set to 1, hence 4.
    EXPECT_EQ(src + trig + law + dir, 4);
    // The instrument is shared by the tests and may already have been triggered, so the count is
    // compared with its value beforehand.
    int triggers = sim::simulatedInstrument(sim::Model::RQ7320).channel(1).sweepTriggers;
    EXPECT_EQ(rq7310_trigSweep(G(), 1), 0);
    EXPECT_EQ(sim::simulatedInstrument(sim::Model::RQ7320).channel(1).sweepTriggers, triggers + 1);

    int mode, sop, cycles;
    double period, phase;
    // Mode 0 is read back with all its values; the second call changes mode and source to show
    // that neither sticks.
    EXPECT_EQ(rq7310_setBurst(G(), 0, 0, 0.02, 90, 2, 1, 12), 0);
    rq7310_getBurst(G(), 0, &state, &mode, &period, &phase, &sop, &trig, &cycles);
    EXPECT_EQ(mode, 0);
    EXPECT_DOUBLE_EQ(period, 0.02);
    EXPECT_DOUBLE_EQ(phase, 90);
    EXPECT_EQ(sop, 2);
    EXPECT_EQ(trig, 1);
    EXPECT_EQ(cycles, 12);
    rq7310_setBurst(G(), 0, 1, 0.02, 0, 1, 0, 1);
    rq7310_getBurst(G(), 0, &state, &mode, &period, &phase, &sop, &trig, &cycles);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(sop, 1);
    EXPECT_EQ(rq7310_trigBurst(G(), 0), 0);
    EXPECT_EQ(rq7310_ArbSelect(G(), 0, 52), 0);
    // There is no read-back here: the selected waveform is looked up in the instrument.
    EXPECT_EQ(sim::simulatedInstrument(sim::Model::RQ7320).channel(0).arbIndex, 52);
}

TEST_F(Session, ALostLinkIsToldOnceAndTheNextPressConnects) {
    sim::Instrument gen(sim::Model::RQ7320);
    // The script runs on the peer's thread while the test changes `silent` and `cutAt`, so both
    // sides take this lock. All three are declared before the peer, so they outlive its thread.
    std::mutex mutex;
    bool silent = false;   // black-holed: the connection stays, nothing comes back
    std::string cutAt;     // the reply to this line is cut in the middle with the connection
    Peer peer(Peer::simulator(gen, [&](const std::string& line, std::vector<Peer::Answer>* a) {
        std::lock_guard lock(mutex);
        // The peer has already recorded the line, so the test still sees the question that got no
        // answer.
        if (silent) a->clear();
        if (line == cutAt && !a->empty()) {
            // Half the reply goes out and then the connection is cut, so the loss comes in the
            // middle of a read.
            a->at(0).bytes.resize(a->at(0).bytes.size() / 2);
            a->at(0).close = true;
        }
    }));
    auto set = [&](bool s, std::string c) {
        std::lock_guard lock(mutex);
        silent = s;
        cutAt = std::move(c);
    };
    visa::clearBackends();
    // The program searches for USB generators; this backend lets that search find the peer.
    visa::registerBackend(std::make_shared<TcpGenerator>(peer.resource()));
    gen.store(50).name = "Net";
    Panel[panneau::LECARB] = LoadPanel(0, (std::string(ZEMPRA_BIN_DIR) + "/zempra.uir").c_str(), panneau::LECARB);
    ASSERT_GT(Panel[panneau::LECARB], 0);
    static char storeName[] = "Net";
    auto sweep = [] {
        // Starts at 7, so that the 0 checked below must have been written by the failing call.
        int state = 7, i;
        double d;
        int st = rq7310_getSweep(G(), 0, &state, &d, &d, &d, &i, &i, &i, &i);
        EXPECT_EQ(state, 0);
        return st;
    };
    struct Case {
        const char* what;
        std::function<void()> cause, restore;
        std::function<int()> operation;
        std::vector<std::string> asked;   // what went to the generator during the operation
    };
    const Case cases[] = {
        {"connection cut", [&] { peer.setDown(true); }, [&] { peer.setDown(false); }, sweep, {}},
        {"black-holed: one timeout, then *IDN? unanswered",
         [&] { set(true, ""); },
         [&] { set(false, ""); },
         sweep,
         {"C1:SWWV?", "*IDN?"}},
        {"cut during a store read",
         [&] { set(false, "WVDT M50?"); },
         [&] { set(false, ""); },
         [&] {
             // The store read goes through the panel as the user would do it: number 1 with OK
             // leads to the query for M50.
             G().NomARB = {storeName};
             InstallPopup(Panel[panneau::LECARB]);
             SetCtrlVal(Panel[panneau::LECARB], lecarb::NUMERO, 1);
             // A known value in each point shows that the failed read left the first one as it
             // was.
             std::fill(Trace(), Trace() + NB_POINTS, 3.0);
             TraitLecarb(Panel[panneau::LECARB], lecarb::OK, EVENT_COMMIT, nullptr, 0, 0);
             EXPECT_EQ(Trace()[0], 3.0);
             // The panel gives no status, so one is made up for the check in the loop: negative
             // when the trace was kept and the link is closed.
             return Trace()[0] == 3.0 && !G().Pcom() ? -1 : 0;   // the read failed, the link is closed
         },
         {"WVDT M50?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seam_.messages.clear();
        ASSERT_EQ(InitConnexion(G()), 1);
        c.cause();
        // Comes after the connection and the cause, so that only the lines of the operation itself
        // are compared.
        peer.clearLines();
        EXPECT_LT(c.operation(), 0);
        // An empty list means that nothing is compared; with the connection already cut no line
        // can arrive.
        if (!c.asked.empty()) {
            EXPECT_EQ(peer.lines(), c.asked);
        }
        // Closed, the toolbar says so, and the user is told once: not "No file found".
        EXPECT_EQ(G().Pcom(), 0);
        EXPECT_EQ(G().instrument().session(), 0u);
        expectDisconnectedToolbar();
        ASSERT_EQ(seam_.messages.size(), 1u);
        EXPECT_EQ(seam_.messages[0].text, lien_perdu[langue]);
        // With the session closed the call fails at once with the closed-session error, and the
        // user gets no second message.
        EXPECT_EQ(sweep(), VI_ERROR_INV_OBJECT);
        EXPECT_EQ(seam_.messages.size(), 1u);
        // Back again: the first press connects.
        c.restore();
        // One press must be enough: the loss already put the program in the disconnected state, so
        // the button connects.
        Toolbar_ClickItem(gToolbar, 18);
        EXPECT_EQ(G().Pcom(), 1);
        EXPECT_EQ(Toolbar_GetNumItems(gToolbar), 19);
        EXPECT_EQ(seam_.messages.size(), 1u);
        int state = 0, i;
        double d;
        // A query that succeeds shows that the new link carries replies and not just that the
        // button changed.
        EXPECT_EQ(rq7310_getSweep(G(), 0, &state, &d, &d, &d, &i, &i, &i, &i), VI_SUCCESS);
        CloseConnexion(G());
    }
    // The list of names belongs to the shared generator and would otherwise pass to the next test.
    G().NomARB.clear();
    while (GetPopupDepth() > 0) RemovePopup(0);
    DiscardPanel(Panel[panneau::LECARB]);
    Panel[panneau::LECARB] = 0;
}

// Two generators in the workspace: the selector after the connection items names each with its link and
// state; a lost link closes that one alone, the selector and the message saying which; taken out, the
// toolbar is a single generator's again.
TEST_F(Session, TheSelectorShowsEachGeneratorsState) {
    sim::Instrument rq7310(sim::Model::RQ7310);
    Peer peer(Peer::simulator(rq7310));
    simulate("RQ7320");
    ASSERT_EQ(InitConnexion(G()), 1);
    // Kept before the second generator is added, because G() then refers to that one.
    Generateur& premier = G();
    Generateur& second = workspace().ajouteGenerateur();
    ASSERT_EQ(ConnecteRessource(second, peer.resource()), 1);
    // The 18 items of the disconnected toolbar, the identification of the current generator and
    // the selector.
    ASSERT_EQ(Toolbar_GetNumItems(gToolbar), 20);
    EXPECT_EQ(item(20).kind, kRing);
    EXPECT_EQ(item(20).description, gen_selecteur[langue]);
    std::vector<std::string> noms;
    int montre = -1;
    ASSERT_EQ(Toolbar_GetRingItems(gToolbar, 20, &noms, &montre), 0);
    EXPECT_EQ(noms, (std::vector<std::string>{"RQ7320 S/N:RQ7320S000142 (simulated) — open",
                                              "RQ7310 S/N:RQ7310S000087 (LAN) — open"}));
    // Ring entries count from 0, so 1 is the generator just added, which has become the current
    // one.
    EXPECT_EQ(montre, 1);

    peer.setDown(true);
    int arb = 0;
    EXPECT_LT(rq7310_getArb(second, 0, &arb), 0);
    EXPECT_FALSE(second.Pcom());
    EXPECT_TRUE(premier.Pcom());
    ASSERT_EQ(seam_.messages.size(), 1u);
    // With two generators in the workspace the message adds a second line naming the one that was
    // lost; with a single one it is the plain text.
    EXPECT_EQ(seam_.messages[0].text, std::string(lien_perdu[langue]) + "\nRQ7310 S/N:RQ7310S000087");
    ASSERT_EQ(Toolbar_GetNumItems(gToolbar), 19);   // the current one closed: its red button, then the selector
    EXPECT_EQ(item(18).image, "toolbar/stop.bmp");
    ASSERT_EQ(Toolbar_GetRingItems(gToolbar, 19, &noms, &montre), 0);
    EXPECT_EQ(noms[1], "RQ7310 S/N:RQ7310S000087 (LAN) — link lost");
    // The entry of the other generator has not changed.
    EXPECT_EQ(noms[0], "RQ7320 S/N:RQ7320S000142 (simulated) — open");

    RetireGenerateur(second);
    // The remaining generator becomes the current one again.
    EXPECT_EQ(&G(), &premier);
    EXPECT_EQ(Toolbar_GetNumItems(gToolbar), 19);
    // The count is the same as before, but item 19 was the selector then and is now the
    // identification of the generator still connected.
    EXPECT_EQ(item(19).kind, kText);
    CloseConnexion(G());
}
