// Store send/read panels and configuration files with the simulated generator.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

#include "../driver/peer.h"
#include "app/main.h"
#include "app/option.h"
#include "common/fenetre_stocks.h"
#include "common/seam.h"
#include "driver/rq7310.h"
#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/historique.h"
#include "files/fichier.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "platform/visa/backend.h"
#include "remote/transfert.h"
#include "remote/verification.h"
#include "shell/main.h"
#include "shell/workspace.h"
#include "signal/champ.h"
#include "simulator/visa_backend.h"

namespace {

// The generator the tests act on: the workspace's current one.
Generateur& G() { return workspace().generateur(); }
// The presenter of the workspace's document, as the program makes it.
Editeur& Ed() { return editeurCourant(); }

// Status text of the main panel, where a send reports its outcome. The tests compare it whole, so
// rewording a message in the program breaks them.
std::string Statut() {
    char t[512] = "";
    GetCtrlVal(Panel[panneau::PRINC], princ::STATUT, t);
    return t;
}

std::string Titre(int panel) {
    char t[256] = "";
    GetPanelAttribute(panel, ATTR_TITLE, t);
    return t;
}

// Splits on LF only: opened in binary, a CR LF file gives lines that still end in "\r", which is
// how the tests check the line ends. The closing CR LF adds no empty line, and a file that cannot
// be opened gives an empty vector.
std::vector<std::string> Lignes(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    std::vector<std::string> l;
    std::string s;
    while (std::getline(f, s)) l.push_back(s);
    return l;
}

// Drives the transfer menu as a user would: a menu item opens a panel, the controls are filled, OK
// is clicked, then the simulated instrument, the status line and the recorded messages are looked
// at. The simulator, the panels and the document outlive a test, so SetUp must put back whatever a
// test relies on.
class Transfert : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OuvreFenetresStocks(); }
    void SetUp() override {
        // A failed ASSERT here skips the test body but TearDown still runs, so TearDown must cope
        // with a half-done setup.
        ASSERT_GT(Panel[panneau::ENVARB], 0);
        ASSERT_GT(Panel[panneau::LECARB], 0);
        // Installed before the connection is made, so that a box raised from here on is recorded
        // instead of waiting for a user.
        SetUiSeam(&seam);
        // Fixes the texts to English; expected messages are taken from the catalogue at index 1 or
        // written out in English.
        langue = 1;
        // Empties the recent files, so that nom[0] later shows what the test itself put there.
        for (auto& e : nom) e.clear();
        gen().reset();
        // A marker title: still reading "before" at the end proves that no document was opened or
        // renamed.
        SetPanelAttribute(Panel[panneau::PRINC], ATTR_TITLE, "before");
        ASSERT_TRUE(InitConnexion(G()));
    }
    // A test that stopped at a failed ASSERT may leave its panel open, which would upset the depth
    // checks of the next test. The seam is a member, so it is unhooked here, before the fixture is
    // destroyed.
    void TearDown() override {
        while (GetPopupDepth() > 0) RemovePopup(0);
        SetUiSeam(nullptr);
    }
    // The same instrument the connection talks to, reached directly to set up states or inspect
    // results. Its memories are numbered 49 above the dialog's stores: store 4 is store(53), store
    // 10 is store(59).
    static sim::Instrument& gen() { return sim::simulatedInstrument(sim::Model::RQ7320); }
    void Menu(int item) { GestionTransfert(menu, item, nullptr, Panel[panneau::PRINC]); }
    std::string Chemin(const char* n) const { return QDir(dir.path()).filePath(n).toStdString(); }
    // Sends the current document through the dialog with fixed settings: 2500 Hz, 3 V, offset -0.5
    // V. A failed ASSERT in here leaves this helper, not the test that called it. The dialog is
    // expected to be closed afterwards, even when the verification of the store fails.
    void Envoie(int store, const char* name) {
        Menu(barre::ITEM_ENVOIARB);
        ASSERT_EQ(GetTopPopup(), Panel[panneau::ENVARB]);
        SetCtrlVal(Panel[panneau::ENVARB], envarb::NUMERO, store);
        SetCtrlVal(Panel[panneau::ENVARB], envarb::NOM, name);
        SetCtrlVal(Panel[panneau::ENVARB], envarb::FREQ, 2500.0);
        SetCtrlVal(Panel[panneau::ENVARB], envarb::AMPL, 3.0);
        SetCtrlVal(Panel[panneau::ENVARB], envarb::OFFSET, -0.5);
        SetCtrlVal(Panel[panneau::ENVARB], envarb::CANAL, 3);   // store only
        UserClickCtrl(Panel[panneau::ENVARB], envarb::OK);
        EXPECT_EQ(GetPopupDepth(), 0);
    }
    // Leaves the closing of the panel unchecked, because a refused read keeps it open; the caller
    // checks the popup depth for its own case.
    void Lit(int store) {
        Menu(barre::ITEM_LECARB);
        ASSERT_EQ(GetTopPopup(), Panel[panneau::LECARB]);
        SetCtrlVal(Panel[panneau::LECARB], lecarb::NUMERO, store);
        UserClickCtrl(Panel[panneau::LECARB], lecarb::OK);
    }
    // Collects messages and questions, and supplies the file choices (fichiers) and answers
    // (reponses) a test queues beforehand. With no answer queued a confirmation goes through,
    // which the configuration sends below count on.
    RecordingSeam seam;
    QTemporaryDir dir;
};

TEST_F(Transfert, SendThenReadStoreFour) {
    // A sawtooth from -1000 to 999, whole numbers within the 14-bit range, so the points come back
    // from the store exactly.
    for (int k = 0; k < NB_POINTS; ++k) Trace()[k] = (k % 2000) - 1000;
    Envoie(4, "RAMP4");
    EXPECT_EQ(Trace()[1234], 1234 % 2000 - 1000);   // sending leaves the buffer alone
    EXPECT_EQ(gen().store(53).name, "RAMP4");
    EXPECT_EQ(Statut(), "Sent to store 4: RAMP4");
    EXPECT_DOUBLE_EQ(gen().store(53).frequency, 2500.0);

    // Zeroed so that the values checked after the read cannot be left over from the send.
    for (int i = 0; i < NB_POINTS; ++i) Trace()[i] = 0;
    Lit(4);
    EXPECT_EQ(GetPopupDepth(), 0);   // closes by itself
    EXPECT_EQ(Trace()[1999], 999);
    // 16383 % 2000 is 383, so this point holds -617: the end of the waveform arrives too, not just
    // its first period.
    EXPECT_EQ(Trace()[16383], 16383 % 2000 - 1000);
    std::string t = Titre(Panel[panneau::PRINC]);
    EXPECT_EQ(t, "ZEMPRA version 2.0 - ARB4");
    EXPECT_TRUE(G().NomARB.empty());   // released on close
    EXPECT_TRUE(seam.messages.empty());
}

// A store read beside unsaved changes opens as a document of its own, one undo step: nothing is asked and
// the changes stay in theirs.
TEST_F(Transfert, StoreReadOpensBesideUnsavedChangesAsOneUndoStep) {
    for (int k = 0; k < NB_POINTS; ++k) Trace()[k] = (k % 2000) - 1000;
    Envoie(4, "RAMP4");
    // A fraction, which a stored code cannot hold: it makes this document differ from store 4, and
    // the inverted copy must keep it exactly.
    Trace()[3] = 0.5;
    // Emptied first, so that the single step counted later for this document is the inversion.
    ViderHistorique();
    Ed().Inverse();
    // Kept as a reference because Document() designates another document once the store has been
    // read.
    core::WaveformDocument& modifie = Document();
    const std::vector<double> inverse(Trace(), Trace() + NB_POINTS);

    Lit(4);
    EXPECT_TRUE(seam.questions.empty());
    EXPECT_NE(&Document(), &modifie);
    EXPECT_EQ(Trace()[3], 3 - 1000);
    EXPECT_EQ(NbEtapes(), 1);
    EXPECT_FALSE(ModifsNonEnregistrees());
    EXPECT_EQ(Titre(Panel[panneau::PRINC]), "ZEMPRA version 2.0 - ARB4");
    // Undoing the read brings back the zeros the new document started from, and the star shows
    // that it no longer matches what was loaded.
    Annuler();
    EXPECT_EQ(Trace()[3], 0);
    EXPECT_EQ(Titre(Panel[panneau::PRINC]), "ZEMPRA version 2.0 - ARB4 *");

    // The undo history belongs to the document: the one step found here is the inversion,
    // untouched by the read and the undo made in the other document.
    workspace().choisitDocument(modifie);
    EXPECT_EQ(std::memcmp(Trace(), inverse.data(), sizeof(double) * NB_POINTS), 0);
    EXPECT_EQ(NbEtapes(), 1);
    ViderHistorique();
}

// A store counts as empty when its name contains "EMPTY" in capitals, wherever it stands. Store 2
// is therefore refused although points were sent to it, while store 3, named "empty", is read.
// Store 1 keeps the name the reset gave it.
TEST_F(Transfert, EmptyStoresRefusedCaseSensitively) {
    Envoie(2, "xEMPTYx");
    Envoie(3, "empty");
    for (int i = 0; i < NB_POINTS; ++i) Trace()[i] = 5;
    struct Cas {
        int store;
        bool refuse;
    } cas[] = {{1, true}, {2, true}, {3, false}};
    for (const auto& c : cas) {
        // The seam accumulates, so without this the second refusal would be counted as two
        // messages.
        seam.messages.clear();
        Lit(c.store);
        if (c.refuse) {
            ASSERT_EQ(seam.messages.size(), size_t(1)) << c.store;
            EXPECT_EQ(seam.messages[0].text, "Store " + std::to_string(c.store) + " is empty: nothing read.");
            EXPECT_EQ(GetTopPopup(), Panel[panneau::LECARB]);   // stays open for another choice
            EXPECT_EQ(Trace()[0], 5);
            // The refused read left the panel open; it is closed here so that the next round
            // starts with no popup.
            UserClickCtrl(Panel[panneau::LECARB], lecarb::QUITTER);
        } else {
            EXPECT_TRUE(seam.messages.empty());
            EXPECT_EQ(Titre(Panel[panneau::PRINC]), "ZEMPRA version 2.0 - ARB3");
        }
        EXPECT_EQ(GetPopupDepth(), 0);
    }
}

// Guards the limits of the list of names: NomStock counts from 0, so store 10 is entry 9, and its
// number takes two digits in the title.
TEST_F(Transfert, StoreTenUsesTheTenthName) {
    for (int k = 0; k < NB_POINTS; ++k) Trace()[k] = 7;
    Envoie(10, "TENTH");
    // Opened by hand rather than with Lit, because the names are released when the panel closes
    // and must be looked at while it is open.
    Menu(barre::ITEM_LECARB);
    ASSERT_NE(G().NomStock(9), nullptr);
    EXPECT_STREQ(G().NomStock(9), "TENTH");
    for (int i = 0; i < NB_POINTS; ++i) Trace()[i] = 0;
    SetCtrlVal(Panel[panneau::LECARB], lecarb::NUMERO, 10);
    UserClickCtrl(Panel[panneau::LECARB], lecarb::OK);
    EXPECT_EQ(Trace()[100], 7);
    EXPECT_EQ(Titre(Panel[panneau::PRINC]), "ZEMPRA version 2.0 - ARB10");
}

// The read panel lists the ten stores: names shown, empty stores greyed and not pickable,
// a click on a store in use picks its number.
TEST_F(Transfert, ReadPanelListsTheStores) {
    // Renamed directly in the simulator, so that the two stores sent next are the only ones in use
    // whatever the reset leaves there.
    for (int m = 50; m < 60; ++m) gen().store(m).name = "EMPTY";
    Envoie(3, "SINE3");
    Envoie(7, "SAW7");
    Menu(barre::ITEM_LECARB);
    const int p = Panel[panneau::LECARB];
    ASSERT_EQ(GetTopPopup(), p);
    for (int store = 1; store <= 10; ++store) {
        const bool utilise = store == 3 || store == 7;
        char nom[256] = "";
        // Starts at a value that is neither 0 nor 1, so an attribute that was not written fails
        // both expectations.
        int grise = -1;
        // Points are column then row: column 1 holds the names, and the row is the store number.
        GetTableCellVal(p, lecarb::STOCKS, MakePoint(1, store), nom);
        GetTableCellAttribute(p, lecarb::STOCKS, MakePoint(1, store), ATTR_CELL_DIMMED, &grise);
        EXPECT_EQ(grise, utilise ? 0 : 1) << store;
        if (utilise) EXPECT_STREQ(nom, store == 3 ? "SINE3" : "SAW7");
        if (!utilise) EXPECT_STREQ(nom, lect_stock_vide[langue]) << store;   // not the generator's "EMPTY"
    }
    // Set to something other than 7 first, so that the number found afterwards must come from the
    // click.
    SetCtrlVal(p, lecarb::NUMERO, 1);
    UserClickTableCell(p, lecarb::STOCKS, MakePoint(1, 7));
    int n = 0;
    GetCtrlVal(p, lecarb::NUMERO, &n);
    EXPECT_EQ(n, 7);
    UserClickTableCell(p, lecarb::STOCKS, MakePoint(1, 2));   // empty: nothing picked
    GetCtrlVal(p, lecarb::NUMERO, &n);
    EXPECT_EQ(n, 7);
    UserClickCtrl(p, lecarb::QUITTER);
    EXPECT_EQ(GetPopupDepth(), 0);
}

TEST_F(Transfert, ReadBringingNoWaveformLeavesTheEditor) {
    for (int i = 0; i < NB_POINTS; ++i) Trace()[i] = 3;
    // The panel must be open before the list is altered, since opening it reads the names from the
    // generator.
    Menu(barre::ITEM_LECARB);
    ASSERT_EQ(GetTopPopup(), Panel[panneau::LECARB]);
    // the list said the store was used, the generator sends nothing back for it
    if (G().NomARB.size() < 6) G().NomARB.resize(6, "EMPTY");
    // Entry 5 is store 6. With an "EMPTY" name the read would be refused before asking for the
    // waveform, and the case tested here would not be reached.
    G().NomARB[5] = "GONE";
    gen().store(55).words.clear();
    SetCtrlVal(Panel[panneau::LECARB], lecarb::NUMERO, 6);
    UserClickCtrl(Panel[panneau::LECARB], lecarb::OK);
    ASSERT_EQ(seam.messages.size(), size_t(1));
    EXPECT_EQ(seam.messages[0].text, "Store 6 sent no waveform.");
    EXPECT_EQ(Trace()[0], 3);
    EXPECT_EQ(Titre(Panel[panneau::PRINC]), "before");
    // Gives the shared simulator a full-length waveform back, for the tests that come after.
    gen().store(55).words.assign(sim::kPoints, 0);
}

// Each channel takes four lines in a fixed order: setup, modulation, sweep, burst. CH1 fills l[0]
// to l[3] and CH2 l[4] to l[7], so l[7] is the burst of CH2.
TEST_F(Transfert, ConfigurationSavedEightLinesChannelOneFirst) {
    rq7310_SendSetup(G(), 0, 0, 1500.0, 2.0, 0.25, 90.0, 50.0, 1);
    rq7310_SendSetup(G(), 1, 1, 2.5e6, 1.0, 0.0, 0.0, 30.0, 0);
    // Set on the simulator itself: the save must read the generator's state, not what the program
    // last sent.
    gen().channel(1).burstOn = true;
    gen().channel(1).burstPeriod = 2.5e-6;
    gen().channel(1).burstCycles = 3;
    std::string p = Chemin("both.cfg");
    seam.fichiers = {p};
    Menu(barre::ITEM_ENREGCFG);
    auto l = Lignes(p);
    ASSERT_EQ(l.size(), size_t(9));
    // rfind from position 0 compares the beginning only, which leaves the remaining fields out of
    // this test.
    EXPECT_EQ(l[0].rfind("0;1500;2;0.25;", 0), 0u) << l[0];   // shortest exact form
    EXPECT_EQ(l[0].back(), '\r');                             // CR LF
    EXPECT_EQ(l[4].rfind("1;2500000;", 0), 0u) << l[4];
    EXPECT_EQ(l[7].rfind("1;0;2.5e-06;", 0), 0u) << l[7];   // 2.5 us not rounded away
    EXPECT_EQ(nom[0], "");                                  // a saved configuration is not a recent file
}

TEST_F(Transfert, ConfigurationSentModesOffLeftAlone) {
    std::string p = Chemin("send.cfg");
    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before the program reads it. The numbers mix long decimals and "1e3": both forms must
    // be accepted.
    std::ofstream(p, std::ios::binary)
        << "1;4000.000000000000;3.000000000000;0.000000000000;0.000000000000;25.000000000000;1\r\n"
           "0;0;0;0;0;0\r\n0;100;1000;1;0;0;0;0\r\n0;0;0.01;0;0;0;1\r\n"
           "0;1e3;1.5;0.1;45;50;0\r\n0;50;10;0;0;0\r\n0;1;2;3;0;0;0;0\r\n0;0;0.01;0;0;0;1\r\n";
    gen().channel(1).modOn = true;   // running on the generator, off in the file
    seam.fichiers = {p};
    Menu(barre::ITEM_ENVOICFG);
    EXPECT_EQ(seam.questions.size(), size_t(1));
    // at() throws if no question was asked, where [] would read past the end; the EXPECT before it
    // does not stop the test.
    EXPECT_EQ(seam.questions.at(0).at(0), "Send generator configuration");
    EXPECT_EQ(gen().channel(0).waveform, 1);
    EXPECT_DOUBLE_EQ(gen().channel(0).frequency, 4000.0);
    EXPECT_DOUBLE_EQ(gen().channel(1).frequency, 1000.0);
    EXPECT_DOUBLE_EQ(gen().channel(1).phase, 45.0);
    // The first field of the modulation line of CH2 is 0, so that mode is not sent at all rather
    // than switched off.
    EXPECT_TRUE(gen().channel(1).modOn);
    EXPECT_EQ(Statut(), "Sent to CH1 + CH2: send.cfg");
    // A configuration that was sent goes to the head of the recent files, unlike one that was
    // saved.
    EXPECT_EQ(nom[0], "__1 " + p);
    EXPECT_TRUE(seam.messages.empty());
}

// The ninth line holds the arbitrary waveform each channel plays; a channel in ARB mode gets it back.
// A file of eight lines (written before) is sent as it was.
TEST_F(Transfert, ConfigurationKeepsTheArbitraryWaveform) {
    // The order matters: selecting a waveform also plays it, so CH2 must be put back to SINE after
    // its selection, not before.
    rq7310_ArbSelect(G(), 0, 13);   // plays it: CH1 in ARB mode
    rq7310_ArbSelect(G(), 1, 7);
    rq7310_SendSetup(G(), 1, 0, 2000.0, 1.0, 0.0, 0.0, 50.0, 0);   // CH2 back to SINE, waveform 7 kept selected
    const std::string p = Chemin("arb.cfg");
    ASSERT_EQ(EcritConfig(p), CFG_OK);
    auto l = Lignes(p);
    ASSERT_EQ(l.size(), size_t(9));
    EXPECT_EQ(l[8], "13;7\r");
    // Back to the defaults, so that waveform 13 on CH1 can only have come from the file.
    gen().reset();
    ASSERT_EQ(LitConfig(p), CFG_OK);
    EXPECT_EQ(gen().channel(0).waveform, 5);
    EXPECT_EQ(gen().channel(0).arbIndex, 13);
    EXPECT_EQ(gen().channel(1).waveform, 0);   // selecting would play it: left alone
    EXPECT_EQ(VerifieConfig(p), CFG_OK);

    std::ofstream(Chemin("old.cfg"), std::ios::binary)
        << "5;4000;3;0;0;25;1\r\n0;0;0;0;0;0\r\n0;100;1000;1;0;0;0;0\r\n0;0;0.01;0;0;0;1\r\n"
           "0;1e3;1.5;0.1;45;50;0\r\n0;50;10;0;0;0\r\n0;1;2;3;0;0;0;0\r\n0;0;0.01;0;0;0;1\r\n";
    gen().reset();
    EXPECT_EQ(VerifieConfig(Chemin("old.cfg")), CFG_OK);
    ASSERT_EQ(LitConfig(Chemin("old.cfg")), CFG_OK);
    EXPECT_EQ(gen().channel(0).waveform, 5);
    // Without a ninth line CH1 still goes to ARB mode, but its selection stays at the default the
    // reset gave it.
    EXPECT_EQ(gen().channel(0).arbIndex, sim::Channel().arbIndex);

    // The same eight lines as old.cfg with a ninth added: it is optional, but once present it is
    // checked, and "77;2" makes the whole file a format error.
    std::ofstream(Chemin("bad9.cfg"), std::ios::binary)
        << "5;4000;3;0;0;25;1\r\n0;0;0;0;0;0\r\n0;100;1000;1;0;0;0;0\r\n0;0;0.01;0;0;0;1\r\n"
           "0;1e3;1.5;0.1;45;50;0\r\n0;50;10;0;0;0\r\n0;1;2;3;0;0;0;0\r\n0;0;0.01;0;0;0;1\r\n77;2\r\n";
    EXPECT_EQ(VerifieConfig(Chemin("bad9.cfg")), CFG_ERR_FORMAT);
}

// The store sent then played on the channel chosen with its frequency, amplitude and offset; the
// amplitude limit is that channel's.
TEST_F(Transfert, StoreSentAndPlayedOnTheChannelChosen) {
    for (int k = 0; k < NB_POINTS; ++k) Trace()[k] = k % 500;
    Menu(barre::ITEM_ENVOIARB);
    const int e = Panel[panneau::ENVARB];
    SetCtrlVal(e, envarb::NUMERO, 5);
    SetCtrlVal(e, envarb::NOM, "PLAY");
    // UserSetCtrlVal acts as typing does and runs the panel's reaction, here the new limit in the
    // label; SetCtrlVal just changes the value. Channel 1 of the control is CH2.
    UserSetCtrlVal(e, envarb::CANAL, 1);
    char t[256] = "";
    GetCtrlAttribute(e, envarb::AMPL, ATTR_LABEL_TEXT, t);
    EXPECT_STREQ(t, "Amplitude (V) (max. 6 V)");
    UserSetCtrlVal(e, envarb::FREQ, "2.5k");
    UserSetCtrlVal(e, envarb::OFFSET, "0");
    UserSetCtrlVal(e, envarb::AMPL, "8");   // over CH2's 6 V: refused, nothing sent on OK
    UserClickCtrl(e, envarb::OK);
    EXPECT_EQ(GetTopPopup(), e);
    // Store 5 is memory 54. The upload comes before the playback settings, so this checks that the
    // refused amplitude held back the store as well.
    EXPECT_NE(gen().store(54).name, "PLAY");
    UserSetCtrlVal(e, envarb::AMPL, "3");
    UserClickCtrl(e, envarb::OK);
    EXPECT_EQ(GetPopupDepth(), 0);
    EXPECT_EQ(gen().store(54).name, "PLAY");
    // 5 is the ARB mode, and the waveform played is the memory just filled: 5 + 49 = 54.
    EXPECT_EQ(gen().channel(1).waveform, 5);
    EXPECT_EQ(gen().channel(1).arbIndex, 54);
    EXPECT_DOUBLE_EQ(gen().channel(1).frequency, 2500);
    EXPECT_DOUBLE_EQ(gen().channel(1).amplitude, 3);
    EXPECT_EQ(Statut(), "Sent to store 5: PLAY → CH2 2.5 kHz 3 V");
}

// The store-send panel is where the document's playback settings are edited: it opens with them, unmarked;
// what it accepts (typed or sent) becomes them, what it refuses does not.
TEST_F(Transfert, StoreSendPanelEditsTheDocumentsPlaybackSettings) {
    core::WaveformDocument& doc = workspace().document();
    doc.setPlayback({1234.5, 2.0, 0.25});
    Menu(barre::ITEM_ENVOIARB);
    const int e = Panel[panneau::ENVARB];
    // Reads the control, not the document, so that what the panel shows and what the document
    // keeps can be compared separately.
    auto valeur = [e](int c) {
        double v = 0;
        GetCtrlVal(e, c, &v);
        return v;
    };
    EXPECT_DOUBLE_EQ(valeur(envarb::FREQ), 1234.5);
    EXPECT_DOUBLE_EQ(valeur(envarb::AMPL), 2.0);
    EXPECT_DOUBLE_EQ(valeur(envarb::OFFSET), 0.25);
    // Takes effect as soon as it is typed, without OK, and quitting does not undo it: 2000 Hz is
    // still there in the last check.
    UserSetCtrlVal(e, envarb::FREQ, "2k");
    EXPECT_EQ(doc.playback(), (core::Playback{2000.0, 2.0, 0.25}));
    UserSetCtrlVal(e, envarb::AMPL, "abc");   // refused: the document keeps its amplitude
    EXPECT_EQ(doc.playback(), (core::Playback{2000.0, 2.0, 0.25}));
    UserClickCtrl(e, envarb::QUITTER);

    Menu(barre::ITEM_ENVOIARB);   // what was refused and abandoned is not shown again
    EXPECT_DOUBLE_EQ(valeur(envarb::AMPL), 2.0);
    int fond = 0;
    // The panel is reused from one opening to the next, so opening it must clear the refusal
    // colour along with the refused text.
    GetCtrlAttribute(e, envarb::AMPL, ATTR_TEXT_BGCOLOR, &fond);
    EXPECT_NE(fond, COULEUR_REFUS);
    SetCtrlVal(e, envarb::NUMERO, 6);
    SetCtrlVal(e, envarb::NOM, "DOC");
    SetCtrlVal(e, envarb::CANAL, 0);
    // SetCtrlVal triggers no reaction of the panel, so OK has to read the fields itself and store
    // them in the document.
    SetCtrlVal(e, envarb::OFFSET, -1.0);   // typed, then sent without leaving the field
    UserClickCtrl(e, envarb::OK);
    EXPECT_EQ(GetPopupDepth(), 0);
    EXPECT_DOUBLE_EQ(gen().channel(0).offset, -1.0);
    EXPECT_EQ(doc.playback(), (core::Playback{2000.0, 2.0, -1.0}));
}

// A store name with a comma would be cut by the generator: refused, the dialog kept.
TEST_F(Transfert, StoreNameWithACommaRefused) {
    // The newline is refused as well, while a space and a hyphen are accepted.
    EXPECT_FALSE(NomStockValide("A,B"));
    EXPECT_FALSE(NomStockValide("A\nB"));
    EXPECT_TRUE(NomStockValide("A B-1"));
    Menu(barre::ITEM_ENVOIARB);
    const int e = Panel[panneau::ENVARB];
    SetCtrlVal(e, envarb::NUMERO, 4);
    SetCtrlVal(e, envarb::NOM, "LEFT,RIGHT");
    UserClickCtrl(e, envarb::OK);
    ASSERT_EQ(seam.messages.size(), size_t(1));
    EXPECT_NE(seam.messages[0].text.find("comma"), std::string::npos);
    EXPECT_EQ(GetTopPopup(), e);
    // "LEFT" is what the generator would keep of the name after cutting it, so this shows that
    // nothing was sent.
    EXPECT_NE(gen().store(53).name, "LEFT");
    UserClickCtrl(e, envarb::QUITTER);
}

TEST_F(Transfert, AnsweringNoSendsNothingButRecordsThePath) {
    std::string p = Chemin("no.cfg");
    std::ofstream(p, std::ios::binary) << "1;4000;3;0;0;25;1\r\n";
    // The second button of the confirmation is No.
    seam.reponses = {VAL_GENERIC_POPUP_BTN2};
    EnvoiConfig(p);
    // The file asks for 4000 Hz; the default of a new sim::Channel is what the reset left.
    EXPECT_DOUBLE_EQ(gen().channel(0).frequency, sim::Channel().frequency);
    EXPECT_EQ(nom[0], "__1 " + p);
    EnvoiConfig(Chemin("absent.cfg"));   // cannot be opened: said, and still recorded
    ASSERT_EQ(seam.messages.size(), size_t(1));
    EXPECT_EQ(seam.messages[0].text, Chemin("absent.cfg") + ":\n" + fich_pbopen[1]);   // the file named
    EXPECT_EQ(nom[0], "__1 " + Chemin("absent.cfg"));
}

TEST_F(Transfert, MalformedLineStopsTheSendAndIsReported) {
    std::string p = Chemin("bad.cfg");
    // The third line, the sweep of CH1, has a word where a number is due. The lines after it are
    // well formed, so CH2 staying at its default shows that the sending stopped there rather than
    // skipping one line.
    std::ofstream(p, std::ios::binary) << "0;2000;1;0;0;50;1\r\n0;0;0;0;0;0\r\n1;oops;1000;1;0;0;0;0\r\n"
                                          "1;100;1000;1;0;0;0;0\r\n1;7000;1;0;0;50;1\r\n";
    EnvoiConfig(p);
    EXPECT_DOUBLE_EQ(gen().channel(0).frequency, 2000.0);   // lines read whole are sent
    EXPECT_FALSE(gen().channel(0).sweepOn);
    EXPECT_DOUBLE_EQ(gen().channel(1).frequency, sim::Channel().frequency);   // nothing after
    ASSERT_EQ(seam.messages.size(), size_t(1));
    EXPECT_EQ(seam.messages[0].text, p + ":\n" + fich_format[1]);
    // The status speaks of failure even though the first setup of CH1 has already reached the
    // generator.
    EXPECT_EQ(Statut(), "Sending to CH1 + CH2 failed: bad.cfg");
}

// Unlike a malformed line, which stops a send already begun, a number that cannot be sent is found
// before the first command goes out. With the bad value on the last line, the seven good lines
// before it must leave no trace.
TEST_F(Transfert, ConfigurationNumbersThatCannotBeSentSendNothing) {
    // CH1 has its modulation and its sweep on here, so sending its lines would be visible on the
    // simulator.
    const std::string good[8] = {"1;4000;3;0;0;25;1",     "1;80;100;1;0;0", "1;100;1000;1;0;0;0;0", "1;0;0.01;0;0;0;1",
                                 "0;1e3;1.5;0.1;45;50;0", "0;50;10;0;0;0",  "0;1;2;3;0;0;0;0",      "0;0;0.01;0;0;0;1"};
    struct Case {
        int line;
        std::string text;
    };
    // Being finite is not enough: 1 followed by 308 zeros still fits a double, as does -1e16, and
    // both are refused. 1e999 is past the largest double.
    const Case cases[] = {
        {0, "1;nan;3;0;0;25;1"},
        {1, "1;inf;100;1;0;0"},
        {2, "1;100;1" + std::string(308, '0') + ";1;0;0;0;0"},   // 309 digits
        {4, "0;1e3;-infinity;0.1;45;50;0"},
        {6, "0;1;2;1e999;0;0;0;0"},
        {7, "0;0;NAN;0;0;0;1"},
        {7, "0;0;0.01;-1e16;0;0;1"},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters because one of the texts runs to hundreds of digits.
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string p = Chemin("nonfinite.cfg");
        std::ofstream f(p, std::ios::binary);
        for (int i = 0; i < 8; ++i) f << (i == c.line ? c.text : good[i]) << "\r\n";
        // The stream has a name and lives until the end of the round, so it must be closed by hand
        // before the program reads the file.
        f.close();
        gen().reset();
        seam.messages.clear();
        EnvoiConfig(p);
        ASSERT_EQ(seam.messages.size(), size_t(1));
        EXPECT_EQ(seam.messages[0].text, p + ":\n" + fich_format[1]);
        // Nothing sent, the lines before the bad one included.
        EXPECT_EQ(gen().channel(0).waveform, sim::Channel().waveform);
        EXPECT_FALSE(gen().channel(0).modOn);
        EXPECT_FALSE(gen().channel(0).sweepOn);
    }
}

TEST_F(Transfert, ConfigurationRealsWrittenInFull) {
    // Values of every size come back as they are, "1.5e+52" included (not "0", not "inf").
    sim::Channel& c = gen().channel(0);
    c.modOn = true;
    c.modType = 2;
    // Each modulation type has its own settings: with modType 2 the saved line must take its
    // frequency from mod[2].
    c.mod[2].frequency = 1.5e52;
    c.sweepOn = true;
    c.sweepStart = 0.1;
    c.sweepStop = 12345678.9;
    c.sweepTime = 2.5e-7;
    std::string p = Chemin("full.cfg");
    ASSERT_EQ(EcritConfig(p), CFG_OK);
    auto l = Lignes(p);
    ASSERT_EQ(l.size(), size_t(9));
    EXPECT_EQ(l[1], "2;0;1.5e+52;1;0;0\r");
    EXPECT_EQ(l[2], "1;0.1;12345678.9;2.5e-07;0;0;0;0\r");
}

// The save must gather every answer before it touches the file, so a generator that falls silent
// midway leaves the earlier configuration whole.
TEST_F(Transfert, ConfigurationSaveWithASilentGeneratorKeepsTheOldFile) {
    std::mutex mutex;
    std::string silentAt;   // "" answers everything, "*" nothing
    // The peer answers as the simulator does, and this hook then empties the answer to a chosen
    // query, which the program sees as silence. The mutex covers silentAt, which the test changes
    // while the peer is running.
    Peer peer(Peer::simulator(gen(), [&](const std::string& line, std::vector<Peer::Answer>* a) {
        std::lock_guard lock(mutex);
        if (silentAt == "*" || line == silentAt) a->clear();
    }));
    // The open session belongs to the usual backend, so it is closed before the backends are
    // replaced; the next InitConnexion then goes through the peer.
    CloseConnexion(G());
    visa::clearBackends();
    visa::registerBackend(std::make_shared<TcpGenerator>(peer.resource()));
    struct Case {
        const char* silentAt;
        const char* message;
        int pcom;
        std::vector<std::string> lastAsked;   // the operation ends at the first query unanswered
    };
    // After a query without answer the program asks "*IDN?" to tell two cases apart. If that is
    // answered, only the query failed and Pcom stays 1; if not, the link is lost and Pcom falls to
    // 0.
    const Case cases[] = {
        {"C2:SWWV?", cfg_muet[1], 1, {"C2:SWWV?", "*IDN?"}},
        {"*", lien_perdu[1], 0, {"C1:BSWV?", "*IDN?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.silentAt);
        {
            std::lock_guard lock(mutex);
            // The peer must answer during the connection, or there would be no session to lose;
            // the silence is set just after.
            silentAt = "";
        }
        ASSERT_TRUE(InitConnexion(G()));
        {
            std::lock_guard lock(mutex);
            silentAt = c.silentAt;
        }
        std::string p = Chemin("old.cfg");
        std::ofstream(p, std::ios::binary) << "old\r\n";
        seam.fichiers = {p};
        seam.messages.clear();
        // Forgets the queries of the connection, so that the list holds those of the save alone.
        peer.clearLines();
        Menu(barre::ITEM_ENREGCFG);
        EXPECT_EQ(Lignes(p), std::vector<std::string>{"old\r"});
        ASSERT_EQ(seam.messages.size(), size_t(1));
        EXPECT_EQ(seam.messages[0].text, c.message);
        EXPECT_EQ(G().Pcom(), c.pcom);
        std::vector<std::string> asked = peer.lines();
        // Keeps the subtraction below within the vector when fewer lines were asked than expected.
        ASSERT_GE(asked.size(), c.lastAsked.size());
        EXPECT_EQ(std::vector<std::string>(asked.end() - long(c.lastAsked.size()), asked.end()), c.lastAsked);
        CloseConnexion(G());
    }
    // Brings the usual backends back, without which the next SetUp would try to reach this peer.
    visa::resetDefaultBackends();
}

// For a pulse, waveform 3, the delay must go through the file and back as a delay. Sent as a
// phase, it would leave the delay at its default and show up in the phase, which is why both are
// checked.
TEST_F(Transfert, PulseDelayTravelsAsDelay) {
    rq7310_SendSetup(G(), 0, 3, 1000.0, 1.0, 0.0, 0.0, 20.0, 1);
    gen().channel(0).delay = 2.5e-6;
    std::string p = Chemin("pulse.cfg");
    ASSERT_EQ(EcritConfig(p), CFG_OK);
    gen().reset();
    EnvoiConfig(p);
    EXPECT_EQ(gen().channel(0).waveform, 3);
    EXPECT_NEAR(gen().channel(0).delay, 2.5e-6, 1e-12);
    EXPECT_DOUBLE_EQ(gen().channel(0).phase, 0.0);
}

TEST_F(Transfert, RecentConfigurationEntrySendsItAgain) {
    std::string p = Chemin("again.cfg");
    std::ofstream(p, std::ios::binary) << "2;3000;1;0;0;50;0\r\n";
    EnvoiConfig(p);   // stops after line A, reported
    // Wipes what the first send did, so that the 3000 Hz found below comes from the menu entry.
    gen().reset();
    seam.messages.clear();
    ASSERT_GT(fichierMenu[0], 0);
    MenuFichier(menu, fichierMenu[0], nullptr, Panel[panneau::PRINC]);   // the entry as the menu bar calls it
    // One confirmation for each of the two sends: the messages were cleared in between, the
    // questions were not.
    EXPECT_EQ(seam.questions.size(), size_t(2));
    EXPECT_EQ(gen().channel(0).waveform, 2);
    EXPECT_DOUBLE_EQ(gen().channel(0).frequency, 3000.0);
}

// Both sides are judged by what a signed 14-bit code can carry, -8192 to 8191. The sent value
// loses its fraction towards zero (-2.9 gives -2) and wraps beyond the range: 9000 becomes 9000 -
// 16384 = -7384. Reading 9000 back unchanged is therefore a difference.
TEST(Verification, ComparesTheCodesSentWithThoseReadBack) {
    struct Cas {
        const char* quoi;
        std::vector<std::pair<int, double>> envoyes, lus;   // (point, value) over all zeros
        // premier is the lowest point that differs, whatever the order of the lists above, and -1
        // when none does.
        int nombre, premier, envoye, lu;
    } cas[] = {
        {"equal", {{5, 100}}, {{5, 100}}, 0, -1, 0, 0},
        {"one point", {{5, 100}}, {{5, 101}}, 1, 5, 100, 101},
        {"several, first reported", {{9, -3}, {2, 7}, {16383, 1}}, {{2, 6}, {9, -2}, {16383, 0}}, 3, 2, 7, 6},
        {"fractions sent as their integer part", {{4, 3.7}, {8, -2.9}}, {{4, 3}, {8, -2}}, 0, -1, 0, 0},
        {"beyond 14 bits: the code carried", {{1, 9000}}, {{1, 9000 - 16384}}, 0, -1, 0, 0},
        {"beyond 14 bits, read unchanged", {{1, 9000}}, {{1, 9000}}, 1, 1, 9000 - 16384, 9000},
    };
    for (const Cas& c : cas) {
        std::vector<double> envoyes(NB_POINTS, 0.0), lus(NB_POINTS, 0.0);
        for (auto [i, v] : c.envoyes) envoyes[i] = v;
        for (auto [i, v] : c.lus) lus[i] = v;
        EcartStock e = CompareStock(envoyes.data(), lus.data());
        EXPECT_EQ(e.nombre, c.nombre) << c.quoi;
        EXPECT_EQ(e.premier, c.premier) << c.quoi;
        // The two values have a meaning only when a point differs.
        if (c.nombre) {
            EXPECT_EQ(e.envoye, c.envoye) << c.quoi;
            EXPECT_EQ(e.relu, c.lu) << c.quoi;
        }
    }
}

// The settings go to a folder of the test's own.
class Verifie : public Transfert {
protected:
    void SetUp() override {
        // The folder is switched before the base SetUp and the old one kept, so that the
        // verification option is read and written in an empty folder and the user's settings stay
        // as they are.
        ancien_ = dossierReglages;
        dossierReglages = dir.path().toStdString();
        Transfert::SetUp();
    }
    void TearDown() override {
        // The alteration is a state of the shared simulator; left on, it would corrupt the sends
        // of later tests.
        gen().alterStores(-1);
        dossierReglages = ancien_;
        Transfert::TearDown();
    }
    std::string ancien_;
};

TEST_F(Verifie, AlteredStoreReportedWithCountAndFirstPoint) {
    ASSERT_TRUE(VerificationActive());   // on by default
    for (int k = 0; k < NB_POINTS; ++k) Trace()[k] = (k % 2000) - 1000;
    gen().alterStores(1234);   // the generator keeps point 1234 with its lowest bit flipped
    Envoie(4, "RAMP4");
    ASSERT_EQ(seam.messages.size(), 1u);
    // Point 1234 is sent as 1234 % 2000 - 1000 = 234, an even number, so flipping its lowest bit
    // gives 235.
    EXPECT_EQ(seam.messages[0].text,
              "Verification of store 4 failed.\nPoints that differ: 1\nFirst: point 1234 (sent 234, read back 235)");
    EXPECT_EQ(Statut(), "Sending to store 4 failed: RAMP4");

    seam.messages.clear();
    // The same store is sent again without the alteration, to show that a failed verification does
    // not hinder the next send.
    gen().alterStores(-1);
    Envoie(4, "RAMP4");
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_EQ(Statut(), "Sent to store 4: RAMP4");
}

TEST_F(Verifie, OptionFromTheMenuIsRememberedAndSkipsTheCheck) {
    // Ticked by hand so that the starting state is known: the handler inverts the mark, and the
    // first call must turn the option off.
    SetMenuBarAttribute(menu, barre::ITEM_VERIFIE, ATTR_CHECKED, 1);
    GestionOptions(menu, barre::ITEM_VERIFIE, nullptr, Panel[panneau::PRINC]);
    int coche = -1;
    GetMenuBarAttribute(menu, barre::ITEM_VERIFIE, ATTR_CHECKED, &coche);
    EXPECT_EQ(coche, 0);
    EXPECT_FALSE(VerificationActive());
    EXPECT_TRUE(QFile::exists(dir.filePath("zempra-fenetre.ini")));

    for (int k = 0; k < NB_POINTS; ++k) Trace()[k] = k % 100;
    // An altered store would be reported if the check ran, so the absence of a message proves that
    // it was skipped.
    gen().alterStores(7);
    Envoie(2, "NOCHECK");
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_EQ(Statut(), "Sent to store 2: NOCHECK");

    // A second call inverts it again, which also leaves the verification on for the tests that
    // follow.
    GestionOptions(menu, barre::ITEM_VERIFIE, nullptr, Panel[panneau::PRINC]);
    EXPECT_TRUE(VerificationActive());
}

}   // namespace
