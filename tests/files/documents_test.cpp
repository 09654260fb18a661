// Several documents in the main window, driven by the keys and menus a user has: tabs, New, Open,
// Close, Ctrl+Tab, and the questions before anything unsaved is lost.
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <string>
#include <vector>

#include "app/main.h"
#include "common/seam.h"
#include "core/arb_codec.h"
#include "editor/editeur.h"
#include "editor/edition.h"
#include "files/documents.h"
#include "langue/catalogue.h"
#include "platform/toolbar/toolbar.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

class Documents : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    RecordingSeam seam;

    void SetUp() override {
        InitUserInterface(nullptr, nullptr);
        SetUiSeam(&seam);
        ASSERT_TRUE(tmp.isValid());
        directory = tmp.path().toStdString();
        dossierReglages = directory;
        repIni = CheminReglages("zempra.ini");
        for (std::string& n : nom) n.clear();
        // One untitled, unchanged document, as at start.
        Workspace& w = workspace();
        while (w.documents().size() > 1) w.fermeDocument(*w.documents().back());
        w.document().setPath({});
        ChargeConfig();
        ASSERT_GT(Panel[panneau::PRINC], 0);
        SetPanelSize(Panel[panneau::PRINC], 700, 1000);
        DisplayPanel(Panel[panneau::PRINC]);
        langue = 1;
    }
    void TearDown() override {
        if (gToolbar) Toolbar_Discard(gToolbar);
        gToolbar = 0;
        for (int n = 1; n <= panneau::DERNIER; ++n) {
            if (Panel[n] > 0) DiscardPanel(Panel[n]);
            Panel[n] = 0;
        }
        SetUiSeam(nullptr);
    }

    void Touches(const char* k) { UserPressKeys(Panel[panneau::PRINC], k); }
    std::string Titre() const {
        char t[512] = "";
        GetPanelAttribute(Panel[panneau::PRINC], ATTR_TITLE, t);
        return t;
    }
    std::vector<std::string> Onglets() const {
        std::vector<std::string> v;
        int n = 0;
        GetNumListItems(Panel[panneau::PRINC], princ::ONGLETS, &n);
        for (int i = 0; i < n; ++i) {
            char t[512] = "";
            GetLabelFromIndex(Panel[panneau::PRINC], princ::ONGLETS, i, t);
            v.push_back(t);
        }
        return v;
    }
    int OngletCourant() const {
        int i = -1;
        GetCtrlVal(Panel[panneau::PRINC], princ::ONGLETS, &i);
        return i;
    }
    std::string Chemin(const char* n) const { return QDir(tmp.path()).filePath(n).toStdString(); }
    // An .arb file whose point 0 is `v`.
    std::string Arb(const char* n, double v) const {
        std::vector<double> points(NB_POINTS, 0.0);
        points[0] = v;
        const std::string p = Chemin(n);
        EXPECT_EQ(EcritArb(p, points.data()), ARB_OK);
        return p;
    }
    void Ouvre(const std::string& p) {
        seam.fichiers = {p};
        Touches("Ctrl+O");
    }
    // One undo step on the current document: point i takes v.
    static void Edite(int i, double v) {
        core::WaveformDocument& d = workspace().document();
        d.beginEdit(etape_negatif);
        d.data()[i] = v;
        d.endEdit();
        d.flush();
    }
    static std::string ItemAnnuler() {
        char t[256] = "";
        GetMenuBarAttribute(menu, barre::ITEM_ANNULER, ATTR_ITEM_NAME, t);
        return t;
    }
    // Point i of the curve the main graph shows.
    static double Affiche(int i) {
        auto* g = static_cast<QCustomPlot*>(GetCtrlWidget(Panel[panneau::PRINC], princ::GRAPHE));
        return g->graphCount() > 0 && i < g->graph(0)->dataCount() ? g->graph(0)->data()->at(i)->value : -1e9;
    }
    static std::string Sans(int i) { return NomDocument(*workspace().documents()[size_t(i)]); }
    // Quit as the window's close button asks it: true when the program would end.
    bool Quitte() {
        int code = -1;
        QTimer::singleShot(0, [] {
            QuitUserInterface(99);   // replaced by 0 when quitting goes on
            Sortir(Panel[panneau::PRINC], EVENT_CLOSE, nullptr, 0, 0);
        });
        code = RunUserInterface();
        return code == 0;
    }
};

// Opening a file reuses the untitled, unchanged document and otherwise opens a new one; Ctrl+Tab and
// Ctrl+Shift+Tab go round the tabs, the title naming the current document.
TEST_F(Documents, OpenGoesToANewTabAndCtrlTabSwitchesTheTitle) {
    const std::string a = Arb("first.arb", 11), b = Arb("second.arb", 22);
    EXPECT_EQ(Sans(0).rfind("Untitled ", 0), 0u) << Sans(0);
    EXPECT_EQ(Onglets(), (std::vector<std::string>{Sans(0)}));
    Ouvre(a);
    EXPECT_EQ(workspace().documents().size(), 1u);   // the untitled, unchanged one took it
    Ouvre(b);
    ASSERT_EQ(workspace().documents().size(), 2u);
    EXPECT_EQ(Onglets(), (std::vector<std::string>{"first.arb", "second.arb"}));
    EXPECT_EQ(OngletCourant(), 1);
    EXPECT_EQ(Titre(), "ZEMPRA version 2.0 - second.arb");
    EXPECT_EQ(Trace()[0], 22);

    Touches("Ctrl+Tab");
    EXPECT_EQ(Titre(), "ZEMPRA version 2.0 - first.arb");
    EXPECT_EQ(OngletCourant(), 0);
    EXPECT_EQ(Trace()[0], 11);
    EXPECT_EQ(Affiche(0), 11);   // the graph shows it
    Touches("Ctrl+Tab");         // round
    EXPECT_EQ(Titre(), "ZEMPRA version 2.0 - second.arb");
    Touches("Ctrl+Shift+Tab");
    EXPECT_EQ(Titre(), "ZEMPRA version 2.0 - first.arb");

    // A tab chosen with the mouse.
    static_cast<QTabBar*>(GetCtrlWidget(Panel[panneau::PRINC], princ::ONGLETS))->setCurrentIndex(1);
    EXPECT_EQ(Titre(), "ZEMPRA version 2.0 - second.arb");

    // New: an untitled document, which the next file opened takes; a changed one is kept.
    Touches("Ctrl+N");
    EXPECT_EQ(Onglets().back(), Sans(2));
    EXPECT_NE(Sans(2), Sans(0));
    EXPECT_EQ(Titre(), "ZEMPRA version 2.0");
    Ouvre(a);
    EXPECT_EQ(workspace().documents().size(), 3u);
    Touches("Ctrl+N");
    Edite(3, 5);
    EXPECT_EQ(Onglets().back(), Sans(3) + " *");
    Ouvre(b);
    EXPECT_EQ(workspace().documents().size(), 5u);
    EXPECT_EQ(Onglets()[3], Sans(3) + " *");
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_TRUE(seam.questions.empty());   // nothing was replaced: nothing asked
}

// Each document has its own undo history, its Undo item naming its own step.
TEST_F(Documents, UndoActsOnTheCurrentDocumentOnly) {
    Edite(5, 100);
    Touches("Ctrl+N");
    core::WaveformDocument& b = workspace().document();
    EXPECT_EQ(Trace()[5], 0);
    EXPECT_EQ(ItemAnnuler(), hist_annuler[1]);   // nothing to undo here
    Edite(7, 50);
    Touches("Ctrl+Tab");
    core::WaveformDocument& a = workspace().document();
    ASSERT_NE(&a, &b);
    EXPECT_NE(ItemAnnuler(), hist_annuler[1]);
    Touches("Ctrl+Z");
    EXPECT_EQ(a.data()[5], 0);
    EXPECT_FALSE(a.canUndo());
    EXPECT_EQ(b.data()[7], 50);   // the other untouched
    EXPECT_TRUE(b.canUndo());
    Touches("Ctrl+Tab");
    EXPECT_EQ(Affiche(7), 50);
    Touches("Ctrl+Z");
    EXPECT_EQ(b.data()[7], 0);
    Touches("Ctrl+Shift+Z");
    EXPECT_EQ(b.data()[7], 50);
    EXPECT_EQ(a.data()[5], 0);
}

// The zoom, the playback bar and the spectrum window show the current document's; a drawing under way
// dims the tabs and Ctrl+Tab.
TEST_F(Documents, ViewPlaybackAndSpectrumFollowTheCurrentDocument) {
    const int p = Panel[panneau::PRINC];
    for (int i = 0; i < NB_POINTS; ++i) Trace()[i] = i % 64 < 32 ? 4000 : -4000;   // a square wave
    MinMax(Trace());
    workspace().document().setPlayback({2000.0, 3.0, 0.5});
    ZoomGraph(p, princ::GRAPHE, VAL_ZOOM_IN);
    ZoomGraph(p, princ::GRAPHE, VAL_ZOOM_IN);
    double a0 = 0, a1 = 0, x0 = 0, x1 = 0;
    GetAxisScalingMode(p, princ::GRAPHE, VAL_XAXIS, nullptr, &a0, &a1);
    UserSelectMenuItem(menu, barre::ITEM_SPECTRE);
    std::string mesures;
    GetCtrlVal(Panel[panneau::SPECTRE], spectre::MESURES, &mesures);

    Touches("Ctrl+N");
    GetAxisScalingMode(p, princ::GRAPHE, VAL_XAXIS, nullptr, &x0, &x1);
    EXPECT_EQ(x1 - x0, NB_POINTS - 1);   // a new document is seen whole
    std::string ampl;                    // the text shown
    GetCtrlVal(p, princ::LAMPL, &ampl);
    EXPECT_EQ(ampl, "1 Vpp");
    std::string autres;
    GetCtrlVal(Panel[panneau::SPECTRE], spectre::MESURES, &autres);
    EXPECT_NE(autres, mesures);   // the spectrum of the empty one
    EXPECT_EQ(GetNumGraphPlots(Panel[panneau::SPECTRE], spectre::GRAPHE), 1);

    Touches("Ctrl+Tab");
    GetAxisScalingMode(p, princ::GRAPHE, VAL_XAXIS, nullptr, &x0, &x1);
    EXPECT_EQ(x0, a0);
    EXPECT_EQ(x1, a1);
    GetCtrlVal(p, princ::LAMPL, &ampl);
    EXPECT_EQ(ampl, "3 Vpp");
    GetCtrlVal(Panel[panneau::SPECTRE], spectre::MESURES, &autres);
    EXPECT_EQ(autres, mesures);
    EXPECT_EQ(GetNumGraphPlots(Panel[panneau::SPECTRE], spectre::GRAPHE), 1);
    HidePanel(Panel[panneau::SPECTRE]);

    core::WaveformDocument* dessine = &workspace().document();
    UserSelectMenuItem(menu, barre::ITEM_DESSIN);
    int grise = 0;
    GetCtrlAttribute(p, princ::ONGLETS, ATTR_DIMMED, &grise);
    EXPECT_EQ(grise, 1);
    Touches("Ctrl+Tab");
    EXPECT_EQ(&workspace().document(), dessine);
    UserClickCtrl(p, princ::QUITTER);
    GetCtrlAttribute(p, princ::ONGLETS, ATTR_DIMMED, &grise);
    EXPECT_EQ(grise, 0);
}

// A switch to a document zoomed in with a selection, and back, shows each one's band and view in one paint of
// the graph: the band and the view are drawn with the curve, not after it.
TEST_F(Documents, EachSwitchPaintsTheGraphOnce) {
    const int p = Panel[panneau::PRINC];
    QWidget* graphe = GetCtrlWidget(p, princ::GRAPHE);
    QElapsedTimer t;
    t.start();
    while (!(graphe->window()->windowHandle() && graphe->window()->windowHandle()->isExposed()) && t.elapsed() < 2000)
        ProcessSystemEvents();
    Touches("Ctrl+N");
    workspace().document().select(100, 900);
    ZoomGraph(p, princ::GRAPHE, VAL_ZOOM_IN);
    ProcessDrawEvents();
    double v0 = 0, v1 = 0;
    GetAxisScalingMode(p, princ::GRAPHE, VAL_XAXIS, nullptr, &v0, &v1);

    struct Peintures : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            n += e->type() == QEvent::Paint;
            return false;
        }
    } peintures;
    graphe->installEventFilter(&peintures);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        peintures.n = 0;
        Touches("Ctrl+Tab");
        for (int k = 0; k < 3; ++k) ProcessDrawEvents();
        EXPECT_EQ(peintures.n, 1);
        const bool zoome = i % 2 == 1;   // back on the second document
        double de = 0, a = 0, x0 = 0, x1 = 0;
        GetGraphBand(p, princ::GRAPHE, &de, &a);
        EXPECT_EQ(de <= a, zoome);
        if (zoome) EXPECT_EQ(std::pair(de, a), std::pair(99.5, 900.5));
        GetAxisScalingMode(p, princ::GRAPHE, VAL_XAXIS, nullptr, &x0, &x1);
        EXPECT_EQ(x1 - x0 < NB_POINTS - 1, zoome);
        if (zoome) EXPECT_EQ(std::pair(x0, x1), std::pair(v0, v1));
    }
    graphe->removeEventFilter(&peintures);
}

// Close: a clean document goes without a word; with unsaved changes Save writes it then closes, Discard
// closes, Cancel keeps it as it was.
TEST_F(Documents, CloseAsksSaveDiscardOrCancel) {
    struct Cas {
        int reponse;
        bool ferme, ecrit;
    } const cas[] = {
        {VAL_GENERIC_POPUP_BTN1, true, true},
        {VAL_GENERIC_POPUP_BTN2, true, false},
        {VAL_GENERIC_POPUP_BTN3, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.reponse);
        Touches("Ctrl+N");
        Edite(9, 77);
        const size_t avant = workspace().documents().size();
        core::WaveformDocument* doc = &workspace().document();
        const std::string nomDoc = NomDocument(*doc);
        const std::string p = Chemin(("closed" + std::to_string(c.reponse) + ".arb").c_str());
        seam.questions.clear();
        seam.reponse = c.reponse;
        seam.fichiers = {p};
        Touches("Ctrl+W");
        ASSERT_EQ(seam.questions.size(), 1u);
        EXPECT_EQ(seam.questions[0][0], perte_titre[1]);
        EXPECT_NE(seam.questions[0][1].find(nomDoc + "\xE2\x80\x9D has been changed"), std::string::npos)
            << seam.questions[0][1];
        EXPECT_EQ(workspace().documents().size(), c.ferme ? avant - 1 : avant);
        EXPECT_EQ(QFile::exists(QString::fromStdString(p)), c.ecrit);
        if (c.ecrit) {
            std::vector<double> lus(NB_POINTS);
            ASSERT_EQ(LitArb(p, lus.data()), ARB_OK);
            EXPECT_EQ(lus[9], 77);
        }
        if (!c.ferme) {
            EXPECT_EQ(&workspace().document(), doc);
            EXPECT_EQ(Trace()[9], 77);
            EXPECT_FALSE(doc->isClean());
        }
    }
    // Unchanged: closed at once. The last one closed leaves an untitled one.
    seam.questions.clear();
    Workspace& w = workspace();
    while (w.documents().size() > 1 || !w.document().isClean()) {
        seam.reponse = VAL_GENERIC_POPUP_BTN2;
        Touches("Ctrl+W");
    }
    Touches("Ctrl+W");
    EXPECT_EQ(w.documents().size(), 1u);
    EXPECT_EQ(Onglets().size(), 1u);
    EXPECT_EQ(Titre(), "ZEMPRA version 2.0");
}

// Quitting with two unsaved documents asks about each, in turn, each made current; a Cancel keeps
// everything; Save writes; the program ends only when every one has been answered.
TEST_F(Documents, QuitAsksForEveryUnsavedDocumentBeforeAnythingIsLost) {
    Edite(1, 10);
    Touches("Ctrl+N");
    Touches("Ctrl+N");   // unchanged: not asked about
    Touches("Ctrl+N");
    Edite(2, 20);
    core::WaveformDocument* premier = workspace().documents()[0].get();
    core::WaveformDocument* dernier = workspace().documents()[3].get();

    // Cancel at the first question: nothing quits, nothing changes.
    seam.reponses = {VAL_GENERIC_POPUP_BTN3};
    EXPECT_FALSE(Quitte());
    ASSERT_EQ(seam.questions.size(), 1u);
    EXPECT_NE(seam.questions[0][1].find(NomDocument(*premier)), std::string::npos);
    EXPECT_EQ(&workspace().document(), premier);   // made current to be asked about
    EXPECT_FALSE(premier->isClean());
    EXPECT_FALSE(dernier->isClean());

    // Discard the first, Cancel at the second: the second is kept.
    seam.questions.clear();
    seam.reponses = {VAL_GENERIC_POPUP_BTN2, VAL_GENERIC_POPUP_BTN3};
    EXPECT_FALSE(Quitte());
    ASSERT_EQ(seam.questions.size(), 2u);
    EXPECT_NE(seam.questions[1][1].find(NomDocument(*dernier)), std::string::npos);
    EXPECT_EQ(&workspace().document(), dernier);
    EXPECT_EQ(dernier->data()[2], 20);

    // Save the first (a file dialog cancelled: not saved, so not quitting), then Save both.
    seam.questions.clear();
    seam.reponses = {VAL_GENERIC_POPUP_BTN1};
    seam.fichiers = {};
    EXPECT_FALSE(Quitte());
    EXPECT_EQ(seam.questions.size(), 1u);
    const std::string p1 = Chemin("one.arb"), p2 = Chemin("two.arb");
    seam.questions.clear();
    seam.reponses = {VAL_GENERIC_POPUP_BTN1, VAL_GENERIC_POPUP_BTN1};
    seam.fichiers = {p1, p2};
    EXPECT_TRUE(Quitte());
    EXPECT_EQ(seam.questions.size(), 2u);
    std::vector<double> lus(NB_POINTS);
    ASSERT_EQ(LitArb(p1, lus.data()), ARB_OK);
    EXPECT_EQ(lus[1], 10);
    ASSERT_EQ(LitArb(p2, lus.data()), ARB_OK);
    EXPECT_EQ(lus[2], 20);
}

}   // namespace
