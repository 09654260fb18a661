// The store library with the simulated generator: Refresh, the update after a send, a waveform file
// dropped on a store, a double-click opening a store.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../driver/peer.h"
#include "common/fenetre_stocks.h"
#include "common/seam.h"
#include "core/arb_codec.h"
#include "core/vignette.h"
#include "core/waveform.h"
#include "driver/rq7310.h"
#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/historique.h"
#include "files/bibliotheque.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "platform/visa/backend.h"
#include "remote/stocks.h"
#include "remote/transfert.h"
#include "remote/verification.h"
#include "shell/main.h"
#include "shell/workspace.h"
#include "simulator/server.h"
#include "simulator/visa_backend.h"

namespace {

Generateur& G() { return workspace().generateur(); }

std::string Titre(int panel) {
    char t[512] = "";
    GetPanelAttribute(panel, ATTR_TITLE, t);
    return t;
}

std::vector<double> Rampe(int pas) {
    std::vector<double> p(NB_POINTS);
    for (int k = 0; k < NB_POINTS; ++k) p[k] = (k * pas) % 16000 - 8000;
    return p;
}

class Stocks : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OuvreFenetresStocks(); }
    void SetUp() override {
        ASSERT_GT(Panel[panneau::ENVARB], 0);
        ancien = dossierReglages;
        dossierReglages = dir.path().toStdString();   // the verification option of the test's own
        SetUiSeam(&seam);
        workspace().setLangue(1);
        gen().reset();
        ASSERT_TRUE(InitConnexion(G()));
    }
    void TearDown() override {
        while (GetPopupDepth() > 0) RemovePopup(0);
        if (FenetreStocks() && FenetreStocks()->isVisible()) BasculeStocks();
        SetUiSeam(nullptr);
        dossierReglages = ancien;
    }
    static sim::Instrument& gen() { return sim::simulatedInstrument(sim::Model::RQ7320); }
    void Menu(int item) { GestionTransfert(menu, item, nullptr, Panel[panneau::PRINC]); }
    // The library shown and read.
    BibliothequeStocks& Ouverte() {
        if (!FenetreStocks() || !FenetreStocks()->isVisible()) Menu(barre::ITEM_STOCKS);
        EXPECT_TRUE(FenetreStocks() && FenetreStocks()->isVisible());
        FenetreStocks()->actualiser()->click();
        return *FenetreStocks();
    }
    static QString Texte(int store) { return FenetreStocks()->liste()->item(store - 1)->text(); }
    // What store `store` of the simulator holds, as an outline.
    static core::Vignette Esquisse(int store) {
        std::vector<double> p(NB_POINTS);
        EXPECT_EQ(rq7310_ArbRead(G(), store, p.data()), 0);
        return core::Esquisse(p.data());
    }
    // A file carried onto store `store`'s thumbnail and dropped there.
    static bool Depose(int store, QMimeData* donnees, BibliothequeStocks* f = FenetreStocks()) {
        QListWidget* l = f->liste();
        const QPoint ou = l->visualItemRect(l->item(store - 1)).center();
        QDragEnterEvent entre(ou, Qt::CopyAction, donnees, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(l->viewport(), &entre);
        if (!entre.isAccepted()) return false;
        QDropEvent depose(ou, Qt::CopyAction, donnees, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(l->viewport(), &depose);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        return depose.isAccepted() && depose.dropAction() == Qt::CopyAction;
    }
    RecordingSeam seam;
    QTemporaryDir dir;
    std::string ancien;
};

// Refresh lists the simulator's names with their outlines and marks the free stores, a store that
// sends nothing back says so on its own item, and no document is touched.
TEST_F(Stocks, RefreshShowsEachStoreAndLeavesTheDocument) {
    const std::vector<double> r1 = Rampe(3), r4 = Rampe(11);
    ASSERT_EQ(rq7310_ArbStores(G(), 1, "SINE1", r1.data(), 1000, 2, 0), 0);
    ASSERT_EQ(rq7310_ArbStores(G(), 4, "RAMP4", r4.data(), 1000, 2, 0), 0);
    ASSERT_EQ(rq7310_ArbStores(G(), 6, "GONE", r4.data(), 1000, 2, 0), 0);
    gen().store(55).words.clear();   // listed, but no waveform comes back
    for (int k = 0; k < NB_POINTS; ++k) Trace()[k] = 17;
    ViderHistorique();
    const std::string titre = Titre(Panel[panneau::PRINC]);

    BibliothequeStocks& b = Ouverte();
    int coche = 0;
    GetMenuBarAttribute(menu, barre::ITEM_STOCKS, ATTR_CHECKED, &coche);
    EXPECT_EQ(coche, 1);
    EXPECT_EQ(Texte(1), "1  SINE1");
    EXPECT_EQ(b.etat(1).esquisse, core::Esquisse(r1.data()));
    EXPECT_EQ(Texte(4), "4  RAMP4");
    EXPECT_EQ(b.etat(4).esquisse, core::Esquisse(r4.data()));
    EXPECT_EQ(Texte(6), "6  (error)");
    EXPECT_EQ(b.liste()->item(5)->toolTip(), "Store 6 sent no waveform.");
    for (int s : {2, 3, 5, 7, 8, 9, 10}) {
        EXPECT_EQ(b.etat(s).genre, BibliothequeStocks::Etat::Vide) << s;
        EXPECT_EQ(Texte(s), QString::number(s) + "  (empty)");
    }
    EXPECT_TRUE(b.windowTitle().startsWith("Generator stores — RQ7320")) << b.windowTitle().toStdString();
    EXPECT_TRUE(seam.messages.empty());   // errors stay on their items
    EXPECT_TRUE(seam.questions.empty());
    EXPECT_EQ(Trace()[100], 17);
    EXPECT_EQ(NbEtapes(), 0);
    EXPECT_EQ(Titre(Panel[panneau::PRINC]), titre);

    workspace().setLangue(0);   // the marks follow the language
    EXPECT_EQ(Texte(2), "2  (vide)");
    EXPECT_EQ(Texte(6), "6  (erreur)");
    EXPECT_EQ(b.liste()->item(5)->toolTip(), "La mémoire 6 n'a renvoyé aucune forme d'onde.");
    workspace().setLangue(1);
    gen().store(55).words.assign(sim::kPoints, 0);

    Menu(barre::ITEM_STOCKS);   // hidden again, unticked
    EXPECT_FALSE(b.isVisible());
    GetMenuBarAttribute(menu, barre::ITEM_STOCKS, ATTR_CHECKED, &coche);
    EXPECT_EQ(coche, 0);
    Menu(barre::ITEM_STOCKS);   // what was read is still there
    EXPECT_EQ(Texte(4), "4  RAMP4");
    b.close();   // its own close button unticks the item too
    GetMenuBarAttribute(menu, barre::ITEM_STOCKS, ATTR_CHECKED, &coche);
    EXPECT_EQ(coche, 0);
}

// A generator that stops answering: the store whose reading met the silence and every store in use after
// it say so on their items, those after it are not asked, and no box is shown for each.
TEST_F(Stocks, SilentGeneratorIsNotAskedForEachStore) {
    const std::vector<double> r = Rampe(3);
    for (int s : {2, 5, 9}) ASSERT_EQ(rq7310_ArbStores(G(), s, "W", r.data(), 1000, 2, 0), 0);
    std::mutex verrou;
    std::vector<std::string> lignes;
    Peer pair(Peer::simulator(gen(), [&](const std::string& ligne, std::vector<Peer::Answer>* a) {
        std::lock_guard l(verrou);
        lignes.push_back(ligne);
        if (ligne == "WVDT M54?") a->clear();
    }));
    CloseConnexion(G());
    visa::clearBackends();
    visa::registerBackend(std::make_shared<TcpGenerator>(pair.resource()));
    BibliothequeStocks& b = Ouverte();
    visa::resetDefaultBackends();
    EXPECT_EQ(Texte(2), "2  W");
    for (int s : {5, 9}) {
        EXPECT_EQ(Texte(s), QString::number(s) + "  (error)");
        EXPECT_EQ(b.liste()->item(s - 1)->toolTip(), "The generator does not answer");
    }
    for (int s : {1, 3, 4, 6, 7, 8, 10}) EXPECT_EQ(Texte(s), QString::number(s) + "  (empty)");
    {
        std::lock_guard l(verrou);
        EXPECT_EQ(std::count(lignes.begin(), lignes.end(), "WVDT M58?"), 0);
    }
    EXPECT_LE(seam.messages.size(), 1u);
    CloseConnexion(G());
}

// After a send from the dialog, the store's item shows what the store holds: from the points sent
// when the read-back found them stored, read again when there was no read-back.
TEST_F(Stocks, SendUpdatesTheStoresItem) {
    for (const bool verifie : {true, false}) {
        ActiveVerification(verifie);
        BibliothequeStocks& b = Ouverte();
        EXPECT_EQ(Texte(3), "3  (empty)");
        const std::vector<double> r = Rampe(verifie ? 5 : 9);
        std::copy(r.begin(), r.end(), Trace());
        Trace()[7] = 9000.7;   // stored as its 14-bit code
        Menu(barre::ITEM_ENVOIARB);
        ASSERT_EQ(GetTopPopup(), Panel[panneau::ENVARB]);
        SetCtrlVal(Panel[panneau::ENVARB], envarb::NUMERO, 3);
        SetCtrlVal(Panel[panneau::ENVARB], envarb::NOM, "SAW3");
        SetCtrlVal(Panel[panneau::ENVARB], envarb::CANAL, 3);   // store only
        UserClickCtrl(Panel[panneau::ENVARB], envarb::OK);
        EXPECT_EQ(GetPopupDepth(), 0) << verifie;
        EXPECT_EQ(Texte(3), "3  SAW3") << verifie;
        EXPECT_EQ(b.etat(3).esquisse, Esquisse(3)) << verifie;
        EXPECT_NE(b.etat(3).esquisse.max[0], 0) << verifie;
        gen().reset();
    }
    ActiveVerification(true);
}

// A waveform file from the local library dropped on a store opens the send dialog for that store with
// the file's name and the document's playback settings; OK sends the file's points there (the document
// and its settings untouched), Quit sends nothing; a file that is not a waveform is refused.
TEST_F(Stocks, FileDroppedOnAStoreGoesThroughTheSendDialog) {
    const std::vector<double> r = Rampe(7);
    const QString chemin = dir.filePath("ramp up.arb");
    ASSERT_EQ(EcritArb(QFile::encodeName(chemin).toStdString(), r.data()), ARB_OK);
    for (int k = 0; k < NB_POINTS; ++k) Trace()[k] = -5;
    workspace().document().setPlayback({1234.5, 2.0, 0.25});
    Ouverte();

    // Dragged from the waveform library: its item carries the file.
    Bibliotheque locale(dir.path(), dir.filePath("cache"), nullptr);
    ASSERT_EQ(locale.liste()->count(), 1);
    const QModelIndex i = locale.liste()->model()->index(0, 0);
    std::unique_ptr<QMimeData> donnees(locale.liste()->model()->mimeData({i}));
    ASSERT_TRUE(donnees && donnees->hasUrls());
    EXPECT_EQ(donnees->urls().value(0), QUrl::fromLocalFile(chemin));

    struct Cas {
        const char* quoi;
        int bouton;
        bool envoye;
    } cas[] = {{"Quit", envarb::QUITTER, false}, {"OK", envarb::OK, true}};
    for (const Cas& c : cas) {
        ASSERT_TRUE(Depose(5, donnees.get())) << c.quoi;
        const int p = Panel[panneau::ENVARB];
        ASSERT_EQ(GetTopPopup(), p) << c.quoi;
        EXPECT_EQ(Titre(p), "Signal transmission to generator — ramp up.arb");
        int numero = 0;
        double freq = 0, ampl = 0, offset = 0;
        std::string nom;
        GetCtrlVal(p, envarb::NUMERO, &numero);
        GetCtrlVal(p, envarb::NOM, &nom);
        GetCtrlVal(p, envarb::FREQ, &freq);
        GetCtrlVal(p, envarb::AMPL, &ampl);
        GetCtrlVal(p, envarb::OFFSET, &offset);
        EXPECT_EQ(numero, 5);
        EXPECT_EQ(nom, "ramp up");
        EXPECT_DOUBLE_EQ(freq, 1234.5);
        EXPECT_DOUBLE_EQ(ampl, 2.0);
        EXPECT_DOUBLE_EQ(offset, 0.25);
        UserSetCtrlVal(p, envarb::FREQ, "5k");   // typed: the document keeps its own settings
        SetCtrlVal(p, envarb::CANAL, 3);         // store only
        UserClickCtrl(p, c.bouton);
        EXPECT_EQ(GetPopupDepth(), 0) << c.quoi;
        EXPECT_EQ(gen().store(54).name, c.envoye ? "ramp up" : "EMPTY") << c.quoi;
    }
    std::vector<double> lu(NB_POINTS);
    ASSERT_EQ(rq7310_ArbRead(G(), 5, lu.data()), 0);
    EXPECT_EQ(lu, r);
    EXPECT_DOUBLE_EQ(gen().store(54).frequency, 5000.0);
    EXPECT_EQ(Texte(5), "5  ramp up");
    EXPECT_EQ(Trace()[123], -5);
    EXPECT_EQ(workspace().document().playback(), (core::Playback{1234.5, 2.0, 0.25}));
    EXPECT_TRUE(seam.messages.empty());

    // The send dialog from the menu sends the document again.
    Menu(barre::ITEM_ENVOIARB);
    SetCtrlVal(Panel[panneau::ENVARB], envarb::NUMERO, 6);
    SetCtrlVal(Panel[panneau::ENVARB], envarb::CANAL, 3);
    UserClickCtrl(Panel[panneau::ENVARB], envarb::OK);
    ASSERT_EQ(rq7310_ArbRead(G(), 6, lu.data()), 0);
    EXPECT_EQ(lu[123], -5);

    // Not a waveform: said so, nothing opens; nothing carried but text: not taken.
    QFile texte(dir.filePath("notes.csv"));
    ASSERT_TRUE(texte.open(QIODevice::WriteOnly));
    texte.write("no numbers here\n");
    texte.close();
    QMimeData autre;
    autre.setUrls({QUrl::fromLocalFile(texte.fileName())});
    EXPECT_TRUE(Depose(7, &autre));
    EXPECT_EQ(GetPopupDepth(), 0);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_NE(seam.messages[0].text.find("notes.csv"), std::string::npos) << seam.messages[0].text;
    QMimeData mots;
    mots.setText("ramp up.arb");
    EXPECT_FALSE(Depose(7, &mots));
    EXPECT_EQ(gen().store(56).name, "EMPTY");
}

// A double-click opens a store as the store read does: a document named after the store (a new one beside
// unsaved changes), one undo step; an empty store is said so.
TEST_F(Stocks, DoubleClickOpensTheStore) {
    const std::vector<double> r = Rampe(13);
    ASSERT_EQ(rq7310_ArbStores(G(), 4, "RAMP4", r.data(), 1000, 2, 0), 0);
    BibliothequeStocks& b = Ouverte();
    for (int k = 0; k < NB_POINTS; ++k) Trace()[k] = 1;
    ViderHistorique();
    editeurCourant().Inverse();   // unsaved
    QListWidget* l = b.liste();

    core::WaveformDocument& modifie = Document();
    const size_t documents = workspace().documents().size();

    SetMenuBarAttribute(menu, barre::MENU_GENERATEUR, ATTR_MENU_DIMMED, 1);   // a drawing under way
    emit l->itemActivated(l->item(3));
    EXPECT_EQ(&Document(), &modifie);
    EXPECT_EQ(Trace()[0], -1);
    SetMenuBarAttribute(menu, barre::MENU_GENERATEUR, ATTR_MENU_DIMMED, 0);

    emit l->itemActivated(l->item(3));
    EXPECT_TRUE(seam.questions.empty());
    EXPECT_EQ(workspace().documents().size(), documents + 1);
    EXPECT_EQ(std::memcmp(Trace(), r.data(), sizeof(double) * NB_POINTS), 0);
    EXPECT_EQ(Titre(Panel[panneau::PRINC]), "ZEMPRA version 2.0 - ARB4");
    EXPECT_EQ(NbEtapes(), 1);
    EXPECT_FALSE(ModifsNonEnregistrees());
    EXPECT_EQ(modifie.data()[0], -1);   // the unsaved changes kept in their document

    emit l->itemActivated(l->item(1));
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].text, "Store 2 is empty: nothing read.");
    EXPECT_EQ(Trace()[5], r[5]);
    ViderHistorique();
}

}   // namespace

// Two generators, the workspace's RQ7320 and an RQ7310 on a socket, one store library each: each window
// names its generator and shows that generator's stores. A document tab (not the current document) dropped
// on a store of the RQ7310's window, the selector on the RQ7320, opens the send dialog for the RQ7310 with
// the document's name and playback settings; OK sends the document's points there and reads them back.
TEST_F(Stocks, OneLibraryPerGeneratorAndADocumentTabDropped) {
    sim::Server serveur(sim::Model::RQ7310);
    std::string e;
    ASSERT_TRUE(serveur.listen("127.0.0.1", 0, &e)) << e;
    std::thread fil([&] { serveur.run(); });
    struct Fin {
        sim::Server& s;
        std::thread& t;
        ~Fin() {
            s.stop();
            t.join();
        }
    } fin{serveur, fil};
    ActiveVerification(true);
    Generateur& a = G();
    const std::vector<double> ra = Rampe(3), rb = Rampe(11), rd = Rampe(17);
    ASSERT_EQ(rq7310_ArbStores(a, 1, "ALPHA", ra.data(), 1000, 2, 0), 0);
    BibliothequeStocks& fa = Ouverte();
    Generateur& b = workspace().ajouteGenerateur();
    struct Retire {
        Generateur& g;
        ~Retire() { RetireGenerateur(g); }
    } garde{b};
    ASSERT_TRUE(ConnecteRessource(b, "TCPIP0::127.0.0.1::" + std::to_string(serveur.port()) + "::SOCKET"));
    ASSERT_EQ(rq7310_ArbStores(b, 2, "BETA", rb.data(), 1000, 2, 0), 0);
    BibliothequeStocks& fb = Ouverte();   // b is current: its own window
    ASSERT_NE(&fa, &fb);
    EXPECT_TRUE(fa.isVisible());
    EXPECT_TRUE(fa.windowTitle().endsWith("RQ7320 S/N:RQ7320S000142")) << fa.windowTitle().toStdString();
    EXPECT_TRUE(fb.windowTitle().endsWith("RQ7310 S/N:RQ7310S000087")) << fb.windowTitle().toStdString();
    EXPECT_EQ(fa.liste()->item(0)->text(), "1  ALPHA");
    EXPECT_EQ(fa.liste()->item(1)->text(), "2  (empty)");
    EXPECT_EQ(fb.liste()->item(0)->text(), "1  (empty)");
    EXPECT_EQ(fb.liste()->item(1)->text(), "2  BETA");
    EXPECT_EQ(fb.etat(2).esquisse, core::Esquisse(rb.data()));

    core::WaveformDocument& premier = workspace().document();
    core::WaveformDocument& doc = workspace().nouveauDocument();
    std::copy(rd.begin(), rd.end(), doc.data());
    doc.setPlayback({2000, 1.5, 0.1});
    doc.setPath(dir.filePath("tab wave.arb"));
    workspace().choisitDocument(premier);
    workspace().choisitGenerateur(a);
    const std::unique_ptr<QMimeData> glisse(NewTabDragData(workspace().indexDocument(&doc)));
    ASSERT_TRUE(Depose(4, glisse.get(), &fb));
    const int p = Panel[panneau::ENVARB];
    ASSERT_EQ(GetTopPopup(), p);
    EXPECT_EQ(Titre(p), "Signal transmission to generator — RQ7310 S/N:RQ7310S000087 — tab wave.arb");
    int numero = 0;
    double freq = 0, ampl = 0, offset = 0;
    std::string nom;
    GetCtrlVal(p, envarb::NUMERO, &numero);
    GetCtrlVal(p, envarb::NOM, &nom);
    GetCtrlVal(p, envarb::FREQ, &freq);
    GetCtrlVal(p, envarb::AMPL, &ampl);
    GetCtrlVal(p, envarb::OFFSET, &offset);
    EXPECT_EQ(numero, 4);
    EXPECT_EQ(nom, "tab wave");
    EXPECT_DOUBLE_EQ(freq, 2000);
    EXPECT_DOUBLE_EQ(ampl, 1.5);
    EXPECT_DOUBLE_EQ(offset, 0.1);
    SetCtrlVal(p, envarb::CANAL, 3);   // store only
    UserClickCtrl(p, envarb::OK);
    EXPECT_EQ(GetPopupDepth(), 0);
    EXPECT_TRUE(seam.messages.empty());   // read back the same
    std::vector<double> lu(NB_POINTS);
    ASSERT_EQ(rq7310_ArbRead(b, 4, lu.data()), 0);
    EXPECT_EQ(lu, rd);
    EXPECT_EQ(fb.liste()->item(3)->text(), "4  tab wave");
    EXPECT_EQ(gen().store(53).name, "EMPTY");   // the selected generator is left alone
    EXPECT_EQ(fa.liste()->item(3)->text(), "4  (empty)");
    EXPECT_EQ(&workspace().document(), &premier);

    fb.hide();
    workspace().fermeDocument(doc);
}
