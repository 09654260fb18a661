// View > Compare with... driven through its dialog: a waveform file and a generator store as references
// (snapshots, the document untouched), the ticked row chosen again to stop, what cannot be read told.
#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "common/fenetre_stocks.h"
#include "common/seam.h"
#include "core/arb_codec.h"
#include "core/waveform.h"
#include "driver/generateur.h"
#include "driver/rq7310.h"
#include "editor/comparaison.h"
#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/historique.h"
#include "platform/ui/userint.h"
#include "remote/comparaison.h"
#include "shell/main.h"
#include "shell/workspace.h"
#include "simulator/visa_backend.h"

namespace {

Generateur& G() { return workspace().generateur(); }
Comparaison& Cmp() { return editeurCourant().comparaison(); }

std::vector<double> Rampe(int pas) {
    std::vector<double> p(NB_POINTS);
    for (int k = 0; k < NB_POINTS; ++k) p[k] = (k * pas) % 16000 - 8000;
    return p;
}

std::vector<double> Faible() {
    std::vector<double> y;
    EXPECT_EQ(GetPlotData(Panel[panneau::PRINC], princ::GRAPHE, Cmp().plot(), nullptr, &y, nullptr), 0);
    return y;
}

std::string Bandeau() {
    std::string s;
    GetCtrlVal(Panel[panneau::PRINC], princ::COMPARAISON, &s);
    return s;
}

class Comparer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OuvreFenetresStocks(); }
    void SetUp() override {
        SetUiSeam(&seam);
        workspace().setLangue(1);
        editeurCourant().Attache();
        for (int k = 0; k < NB_POINTS; ++k) Trace()[k] = -5;
        MinMax(Trace());
        ViderHistorique();
    }
    void TearDown() override {
        if (DialogueComparaisonOuvert()) DialogueComparaisonOuvert()->reject();
        Cmp().Arrete();
        G().NomARB.clear();
        if (G().Pcom()) CloseConnexion(G());
        SetUiSeam(nullptr);
    }
    // The dialog opened from the View item, and its row whose text starts with `debut`.
    static int Ligne(const QString& debut) {
        GestionComparaison(menu, barre::ITEM_COMPARER, nullptr, Panel[panneau::PRINC]);
        DialogueComparaison* d = DialogueComparaisonOuvert();
        EXPECT_TRUE(d && d->isVisible());
        if (!d) return -1;
        for (int i = 0; i < d->liste()->count(); ++i)
            if (d->liste()->item(i)->text().startsWith(debut)) return i;
        return -1;
    }
    // That row chosen with the Compare button.
    static void Choisit(int ligne) {
        ASSERT_GE(ligne, 0);
        DialogueComparaison* d = DialogueComparaisonOuvert();
        d->liste()->setCurrentRow(ligne);
        d->comparer()->click();
        EXPECT_FALSE(DialogueComparaisonOuvert() && DialogueComparaisonOuvert()->isVisible());
    }
    RecordingSeam seam;
    QTemporaryDir dir;
};

// A waveform file: its points drawn faint and compared, the document untouched; listed ticked while it is
// the reference, chosen again it stops; a file that is no waveform is told and the comparison stays.
TEST_F(Comparer, FileReferenceIsASnapshotAndStopsWhenChosenAgain) {
    const std::vector<double> r = Rampe(7);
    const QString chemin = dir.filePath("ramp.arb");
    ASSERT_EQ(EcritArb(QFile::encodeName(chemin).toStdString(), r.data()), ARB_OK);
    seam.fichiers = {QFile::encodeName(chemin).toStdString()};
    Choisit(Ligne("Waveform file..."));
    ASSERT_TRUE(Cmp().active());
    EXPECT_EQ(Cmp().reference().genre, Reference::Fichier);
    EXPECT_EQ(Faible(), r);
    EXPECT_EQ(Bandeau().substr(0, 23), "Compared with ramp.arb\n");
    EXPECT_EQ(Cmp().ecart().max, 8004.0);   // -5 against the ramp's top, 7999
    EXPECT_EQ(Trace()[0], -5.0);
    EXPECT_EQ(NbEtapes(), 0);
    int coche = 0;
    GetMenuBarAttribute(menu, barre::ITEM_COMPARER, ATTR_CHECKED, &coche);
    EXPECT_EQ(coche, 1);

    // Written over afterwards: the reference keeps what was read.
    const std::vector<double> autre(NB_POINTS, 100.0);
    ASSERT_EQ(EcritArb(QFile::encodeName(chemin).toStdString(), autre.data()), ARB_OK);
    MinMax(Trace());
    EXPECT_EQ(Faible(), r);

    // Not a waveform: told, and the ramp stays the reference.
    const QString mauvais = dir.filePath("notes.csv");
    {
        QFile f(mauvais);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no numbers here\n");
    }
    seam.fichiers = {QFile::encodeName(mauvais).toStdString()};
    Choisit(Ligne("Waveform file..."));
    EXPECT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(Cmp().reference().genre, Reference::Fichier);
    EXPECT_EQ(Faible(), r);

    // Listed ticked, with Stop comparing; chosen again (Enter on it), it stops.
    const int ligne = Ligne("File: ramp.arb");
    ASSERT_GE(ligne, 0);
    DialogueComparaison* d = DialogueComparaisonOuvert();
    EXPECT_EQ(d->liste()->item(ligne)->checkState(), Qt::Checked);
    EXPECT_EQ(d->liste()->currentRow(), ligne);
    EXPECT_TRUE(d->arreter()->isEnabled());
    emit d->liste()->itemActivated(d->liste()->item(ligne));
    EXPECT_FALSE(Cmp().active());
    EXPECT_EQ(GetNumGraphPlots(Panel[panneau::PRINC], princ::GRAPHE), 1);
    GetMenuBarAttribute(menu, barre::ITEM_COMPARER, ATTR_CHECKED, &coche);
    EXPECT_EQ(coche, 0);
    EXPECT_LT(Ligne("File: "), 0);
    DialogueComparaisonOuvert()->reject();
}

// A generator store: read into the reference (the generator connected on the way, its list of names
// read), never into the document; a free store is not read.
TEST_F(Comparer, StoreReferenceIsReadIntoItsOwnBuffer) {
    ASSERT_TRUE(InitConnexion(G()));
    const std::vector<double> r = Rampe(11);
    ASSERT_EQ(rq7310_ArbStores(G(), 3, "RAMP3", r.data(), 1000, 2, 0), 0);
    CloseConnexion(G());
    const std::string titre = workspace().document().title().toStdString();

    Choisit(Ligne("Generator store 3"));
    ASSERT_TRUE(Cmp().active());
    EXPECT_TRUE(G().Pcom());
    EXPECT_EQ(Cmp().reference().genre, Reference::Stock);
    std::vector<double> codes = r;
    for (double& c : codes) c = core::Waveform::storedCode(c);
    EXPECT_EQ(Faible(), codes);
    EXPECT_EQ(Bandeau().substr(0, 30), "Compared with store 3 (RAMP3)\n");
    EXPECT_EQ(Trace()[0], -5.0);
    EXPECT_EQ(NbEtapes(), 0);
    EXPECT_EQ(workspace().document().title().toStdString(), titre);
    EXPECT_TRUE(seam.messages.empty());

    // The names of that list shown, and a free store refused.
    EXPECT_GE(Ligne("Generator store 5: (empty)"), 0);
    EXPECT_EQ(Ligne("Generator store 3: RAMP3"), Ligne("Generator store 3"));
    EXPECT_EQ(DialogueComparaisonOuvert()->liste()->item(Ligne("Generator store 3"))->checkState(), Qt::Checked);
    Choisit(Ligne("Generator store 5"));
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].text, "Store 5 is empty: nothing read.");
    EXPECT_EQ(Cmp().reference().stock, 3);
    EXPECT_EQ(Bandeau().substr(0, 30), "Compared with store 3 (RAMP3)\n");
}

}   // namespace
