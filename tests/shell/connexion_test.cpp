// The connection dialog: entries found and typed addresses, the choice remembered between runs
// and used by the toolbar's connection button.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <thread>
#include <vector>

#include "app/connexion.h"
#include "app/main.h"
#include "app/option.h"
#include "common/seam.h"
#include "driver/liaison.h"
#include "driver/rq7310.h"
#include "langue/catalogue.h"
#include "platform/toolbar/toolbar.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"
#include "simulator/server.h"
#include "simulator/visa_backend.h"

namespace {

// The generator the tests act on: the workspace's current one.
Generateur& G() { return workspace().generateur(); }

class Connexion : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    RecordingSeam seam;
    int p = 0;

    void SetUp() override {
        InitUserInterface(nullptr, nullptr);
        SetUiSeam(&seam);
        SetDelayScale(0);
        ASSERT_TRUE(tmp.isValid());
        directory = tmp.path().toStdString();   // the settings go beside it
        repIni = CheminAppli("zempra.ini");
        qputenv("ZEMPRA_VISA_SIM", "RQ7320");   // what a USB search finds
        visa::resetDefaultBackends();
        Demarre();
    }
    void TearDown() override {
        if (G().Pcom()) CloseConnexion(G());
        Arrete();
        qunsetenv("ZEMPRA_VISA_SIM");
        visa::resetDefaultBackends();
        SetDelayScale(1);
        SetUiSeam(nullptr);
    }
    void Demarre() {
        ChargeConfig();
        ASSERT_GT(Panel[panneau::PRINC], 0);
        p = Panel[panneau::CONNEXION];
        ASSERT_GT(p, 0);
    }
    void Arrete() {
        FermeAppli();
        p = 0;
    }
    // Options > Communication with generator...
    void Ouvre() { GestionOptions(menu, barre::ITEM_CONNEXION, nullptr, Panel[panneau::PRINC]); }
    std::string Entree(int i) {
        char buf[512] = "";
        GetLabelFromIndex(p, connexion::LISTE, i, buf);
        return buf;
    }
    int NbEntrees() {
        int n = 0;
        GetNumListItems(p, connexion::LISTE, &n);
        return n;
    }
    std::string Etat() {
        std::string s;
        GetCtrlVal(p, connexion::ETAT, &s);
        return s;
    }
    std::string Identification() {
        std::string v;
        if (Toolbar_GetNumItems(gToolbar) >= 19)
            Toolbar_GetItemInfo(gToolbar, 19, nullptr, nullptr, nullptr, &v, nullptr);
        return v;
    }
};

}   // namespace

// A simulated model picked in the list: connected at once, remembered; after a restart the
// toolbar's button opens it rather than searching USB, until the automatic entry is picked again.
TEST_F(Connexion, TheChoiceIsRememberedAndUsedByTheToolbarButton) {
    Ouvre();
    ASSERT_GE(NbEntrees(), 3);
    const int n = NbEntrees();
    EXPECT_EQ(Entree(0), con_auto[langue]);
    EXPECT_EQ(Entree(n - 2), "Simulated RQ7310");
    EXPECT_EQ(Entree(n - 1), "Simulated RQ7320");
    EXPECT_EQ(Etat(), "Not connected");
    SetCtrlIndex(p, connexion::LISTE, n - 2);
    UserClickCtrl(p, connexion::CONNECTER);
    ASSERT_EQ(G().Pcom(), 1);
    EXPECT_EQ(G().FreqMax(), 25000000.0);
    EXPECT_EQ(Etat(), "Connected: " + sim::visaResourceName(sim::Model::RQ7310) + "  (simulated)");
    EXPECT_EQ(Identification(), G().identRQ() + "   (simulated)");
    UserClickCtrl(p, connexion::DECONNECTER);
    EXPECT_EQ(G().Pcom(), 0);
    UserClickCtrl(p, connexion::QUITTER);
    Arrete();

    Demarre();   // a new run
    Toolbar_ClickItem(gToolbar, 18);
    ASSERT_EQ(G().Pcom(), 1);
    EXPECT_NE(G().identRQ().find("RQ7310"), std::string::npos) << G().identRQ();
    Toolbar_ClickItem(gToolbar, 18);
    EXPECT_EQ(G().Pcom(), 0);

    Ouvre();   // the entry in force is the one selected
    int i = -1;
    GetCtrlIndex(p, connexion::LISTE, &i);
    EXPECT_EQ(i, NbEntrees() - 2);
    SetCtrlIndex(p, connexion::LISTE, 0);
    UserClickCtrl(p, connexion::CONNECTER);
    ASSERT_EQ(G().Pcom(), 1);
    EXPECT_NE(G().identRQ().find("RQ7320"), std::string::npos) << G().identRQ();   // found on USB
    EXPECT_EQ(RessourceChoisie(), "");
    UserClickCtrl(p, connexion::QUITTER);
    EXPECT_TRUE(seam.messages.empty());
}

// Typed addresses: a generator on the LAN (here the simulator on a raw socket) is connected to and
// enters the recent addresses; an address that is none is refused; nobody there gives the message.
TEST_F(Connexion, TypedAddressesAndRecentOnes) {
    sim::Server server(sim::Model::RQ7310);
    std::string e;
    ASSERT_TRUE(server.listen("127.0.0.1", 0, &e)) << e;
    std::thread serveur([&] { server.run(); });
    struct Fin {
        sim::Server& s;
        std::thread& t;
        ~Fin() {
            s.stop();
            t.join();
        }
    } fin{server, serveur};
    const std::string ici = "127.0.0.1:" + std::to_string(server.port());

    struct Cas {
        std::string tapee;
        int pcom;
        const char* message;   // text of the message box, "" none
    };
    const Cas cas[] = {
        {ici, 1, ""},
        {"not an address!", 0, con_adresse_invalide[1]},
        {"127.0.0.1:1", 0, mes_generator[1]},
        {"  " + ici + " ", 1, ""},
    };
    Ouvre();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.tapee);
        seam.messages.clear();
        SetCtrlVal(p, connexion::ADRESSE, c.tapee.c_str());
        UserClickCtrl(p, connexion::CONNECTER);
        EXPECT_EQ(G().Pcom(), c.pcom);
        ASSERT_EQ(seam.messages.size(), *c.message ? 1u : 0u);
        if (*c.message) EXPECT_EQ(seam.messages[0].text, c.message);
        if (G().Pcom()) {
            EXPECT_EQ(RessourceChoisie(), "TCPIP::127.0.0.1::" + std::to_string(server.port()) + "::SOCKET");
            EXPECT_EQ(Identification(), G().identRQ() + "   (LAN)");
            UserClickCtrl(p, connexion::DECONNECTER);
        }
    }
    // Enter in the address connects as the button does.
    UserSetCtrlVal(p, connexion::ADRESSE, ici.c_str());
    EXPECT_EQ(G().Pcom(), 1);
    UserClickCtrl(p, connexion::DECONNECTER);
    // Connected three times to one address: one recent entry, as typed; picking it fills the address.
    EXPECT_EQ(AdressesRecentes(), std::vector<std::string>{ici});
    SetCtrlVal(p, connexion::ADRESSE, "");
    UserSetCtrlVal(p, connexion::RECENTES, 0.0);
    std::string a;
    GetCtrlVal(p, connexion::ADRESSE, &a);
    EXPECT_EQ(a, ici);
    // An entry picked in the list replaces the typed address.
    UserSetCtrlVal(p, connexion::LISTE, double(NbEntrees() - 1));
    GetCtrlVal(p, connexion::ADRESSE, &a);
    EXPECT_EQ(a, "");
    UserClickCtrl(p, connexion::QUITTER);
}

// Add opens one more generator beside the one open, made current; the toolbar's selector then names both
// with their link and state, and choosing one there makes it the one commands go to. Disconnect among
// several takes the current one out, and the selector goes with the second generator.
TEST_F(Connexion, AddKeepsTheOtherOpenAndTheSelectorChooses) {
    Ouvre();
    const int n = NbEntrees();
    SetCtrlIndex(p, connexion::LISTE, n - 1);   // simulated RQ7320
    UserClickCtrl(p, connexion::CONNECTER);
    ASSERT_EQ(G().Pcom(), 1);
    Generateur& premier = G();
    EXPECT_EQ(Toolbar_GetNumItems(gToolbar), 19);   // one generator: no selector
    SetCtrlIndex(p, connexion::LISTE, n - 2);       // simulated RQ7310
    UserClickCtrl(p, connexion::AJOUTER);
    ASSERT_EQ(workspace().generateurs().size(), 2u);
    Generateur& second = G();
    EXPECT_NE(&second, &premier);
    EXPECT_EQ(premier.Pcom(), 1);
    EXPECT_EQ(second.Pcom(), 1);
    EXPECT_EQ(RessourceChoisie(), sim::visaResourceName(sim::Model::RQ7320));   // Add leaves the choice

    ASSERT_EQ(Toolbar_GetNumItems(gToolbar), 20);
    int genre = 0;
    Toolbar_GetItemInfo(gToolbar, 20, &genre, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(genre, kRing);
    std::vector<std::string> noms;
    int montre = -1;
    ASSERT_EQ(Toolbar_GetRingItems(gToolbar, 20, &noms, &montre), 0);
    EXPECT_EQ(noms, (std::vector<std::string>{"RQ7320 S/N:RQ7320S000142 (simulated) — open",
                                              "RQ7310 S/N:RQ7310S000087 (simulated) — open"}));
    EXPECT_EQ(montre, 1);
    EXPECT_NE(Identification().find("RQ7310"), std::string::npos) << Identification();

    // Chosen in the selector: the toolbar and the commands follow; the other generator is left alone.
    ASSERT_EQ(Toolbar_ChooseRingItem(gToolbar, 20, 0), 0);
    EXPECT_EQ(&G(), &premier);
    EXPECT_NE(Identification().find("RQ7320"), std::string::npos) << Identification();
    const double avant = sim::simulatedInstrument(sim::Model::RQ7310).channel(0).frequency;
    ASSERT_NE(avant, 4321.0);
    EXPECT_EQ(rq7310_MainFreq(G(), 0, 4321), 0);
    EXPECT_DOUBLE_EQ(sim::simulatedInstrument(sim::Model::RQ7320).channel(0).frequency, 4321.0);
    EXPECT_DOUBLE_EQ(sim::simulatedInstrument(sim::Model::RQ7310).channel(0).frequency, avant);

    UserClickCtrl(p, connexion::DECONNECTER);   // the RQ7320 taken out, the RQ7310 current and open
    ASSERT_EQ(workspace().generateurs().size(), 1u);
    EXPECT_EQ(G().Pcom(), 1);
    EXPECT_NE(G().identRQ().find("RQ7310"), std::string::npos) << G().identRQ();
    EXPECT_EQ(Toolbar_GetNumItems(gToolbar), 19);
    UserClickCtrl(p, connexion::QUITTER);
    EXPECT_TRUE(seam.messages.empty());
}
