// Selection on the main graph, edits of the selection, clipboard and measuring cursors, driven as a user
// drives them.
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/lectures_editeur.h"
#include "common/seam.h"
#include "core/operations.h"
#include "core/operations_plage.h"
#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/historique.h"
#include "editor/selection.h"
#include "platform/ui/userint.h"
#include "remote/transfert.h"
#include "shell/main.h"
#include "shell/traduction.h"
#include "shell/workspace.h"

namespace {

// The presenter of the workspace's document, as the program makes it.
Editeur& Ed() { return editeurCourant(); }

// Also answers the number dialogs, in turn; none left cancels.
struct Seam : RecordingSeam {
    std::deque<double> nombres;
    std::vector<std::string> libelles;
    bool number(const std::string& title, const std::string& label, double* value, double, double, int) override {
        libelles.push_back(title + "|" + label);
        if (nombres.empty()) return false;
        *value = nombres.front();
        nombres.pop_front();
        return true;
    }
};

Seam seam;

QCustomPlot* Graphe() { return static_cast<QCustomPlot*>(GetCtrlWidget(Panel[panneau::PRINC], princ::GRAPHE)); }

// A real mouse event at the pixel (fractions kept) where the graph shows (x, y).
void Souris(QEvent::Type type, double x, double y, Qt::KeyboardModifiers touches) {
    QCustomPlot* g = Graphe();
    const QPointF px(g->xAxis->coordToPixel(x), g->yAxis->coordToPixel(y));
    const Qt::MouseButtons tenus = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, px, g->mapToGlobal(px), Qt::LeftButton, tenus, touches);
    QApplication::sendEvent(g, &e);
}

void GlisseSouris(double x0, double x1, Qt::KeyboardModifiers touches) {
    Souris(QEvent::MouseButtonPress, x0, 0, touches);
    Souris(QEvent::MouseMove, (x0 + x1) / 2, 0, touches);
    Souris(QEvent::MouseMove, x1, 0, touches);
    Souris(QEvent::MouseButtonRelease, x1, 0, touches);
}

void Glisse(double x0, double x1, int touches) {
    const int p = Panel[panneau::PRINC];
    UserGraphPress(p, princ::GRAPHE, x0, 0, false, touches);
    UserGraphDrag(p, princ::GRAPHE, (x0 + x1) / 2, 0);
    UserGraphDrag(p, princ::GRAPHE, x1, 0);
    UserGraphRelease(p, princ::GRAPHE, x1, 0);
}

// A click on the curve at x: cursor 1 snaps to that point.
void Clic(double x, int touches = 0) {
    const int p = Panel[panneau::PRINC];
    const double y = Trace()[int(std::lround(x))];
    UserGraphPress(p, princ::GRAPHE, x, y, false, touches);
    UserGraphRelease(p, princ::GRAPHE, x, y);
}

std::pair<int, int> Selection() {
    int a = -1, b = -1;
    if (!PorteeSelection(&a, &b)) return {-1, -1};
    return {a, b};
}

class Selection_ : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitUserInterface(nullptr, nullptr);
        langue = 1;
        for (int n : {panneau::MATH, panneau::PRINC, panneau::TABLEAU, panneau::TABNEW, panneau::ENVARB})
            if (Panel[n] <= 0) Panel[n] = LoadPanel(0, ZEMPRA_BIN_DIR "/zempra.uir", n);
        menu = GetPanelMenuBar(Panel[panneau::PRINC]);
        Ed().Attache();
        // Hidden at start, as the program does: the drawing-mode controls (Quit takes Esc while shown).
        for (int c : {princ::SOURISX, princ::SOURISY, princ::OK, princ::QUITTER, princ::MSGMODIF, princ::MSGSEG})
            SetCtrlAttribute(Panel[panneau::PRINC], c, ATTR_VISIBLE, 0);
        SetPanelSize(Panel[panneau::PRINC], 800, 1280);
        DisplayPanel(Panel[panneau::PRINC]);
    }

    void SetUp() override {
        ASSERT_GT(Panel[panneau::PRINC], 0);
        SetUiSeam(&seam);
        seam = Seam();
        while (GetPopupDepth() > 0) RemovePopup(0);
        workspace().setLangue(1);   // English and its decimal point, whatever ran before
        Ed().typeDessin = 2;
        Ed().start = 0;
        Ed().cursX = 0;
        // Fractions and a negative zero, as models and Reverse leave them.
        for (int i = 0; i < nbTab; ++i) Trace()[i] = std::round(3000.0 * std::sin(i * 0.01)) + 0.25;
        Trace()[12] = -0.0;
        MinMax(Trace());
        ZoomGraph(Panel[panneau::PRINC], princ::GRAPHE, VAL_ZOOM_FIT);
        EffaceSelection();
        ActiveMesure(false);
        Document().setPlayback({});   // a test that set its own leaves none to the next
        ViderHistorique();
    }

    void TearDown() override {
        EffaceSelection();
        ActiveMesure(false);
        ZoomGraph(Panel[panneau::PRINC], princ::GRAPHE, VAL_ZOOM_FIT);
        SetUiSeam(nullptr);
    }
};

TEST_F(Selection_, ShiftDragSelectsTheRangeUnderTheMouse) {
    struct Cas {
        const char* nom;
        int zooms;   // zoom-in steps around the middle first
        double de, a;
        std::pair<int, int> attendu;
    } const cas[] = {
        {"whole view", 0, 1000.2, 3000.7, {1000, 3001}},
        {"right to left", 0, 3000.4, 999.6, {1000, 3000}},
        {"past the right end", 0, 10.0, 16500.0, {10, 16383}},
        {"past the left end", 0, 20.0, -40.0, {0, 20}},
        {"zoomed, points several pixels wide", 7, 8150.3, 8170.6, {8150, 8171}},
        {"zoomed, one point", 7, 8160.2, 8160.4, {8160, 8160}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ZoomGraph(Panel[panneau::PRINC], princ::GRAPHE, VAL_ZOOM_FIT);
        for (int i = 0; i < c.zooms; ++i) ZoomGraph(Panel[panneau::PRINC], princ::GRAPHE, VAL_ZOOM_IN);
        GlisseSouris(c.de, c.a, Qt::ShiftModifier);
        EXPECT_EQ(Selection(), c.attendu);
        EXPECT_EQ(Ed().cursX,
                  c.a >= c.de ? c.attendu.second : c.attendu.first);   // the cursor stays where the mouse left
        double de = 0, a = 0;
        GetGraphBand(Panel[panneau::PRINC], princ::GRAPHE, &de, &a);
        EXPECT_EQ(de, c.attendu.first - 0.5);   // the shading covers the points selected, no more
        EXPECT_EQ(a, c.attendu.second + 0.5);
        const int n = c.attendu.second - c.attendu.first + 1;
        EXPECT_EQ(Texte(princ::SELECTION), "Selection: " + std::to_string(c.attendu.first) + ".." +
                                               std::to_string(c.attendu.second) + " (" + std::to_string(n) + ")");
    }
    // A click without Shift clears it; the buffer is untouched.
    const std::vector<double> avant = Vecteur(Trace());
    ZoomGraph(Panel[panneau::PRINC], princ::GRAPHE, VAL_ZOOM_FIT);
    GlisseSouris(500, 500, Qt::NoModifier);
    EXPECT_EQ(Selection(), std::make_pair(-1, -1));
    EXPECT_EQ(Texte(princ::SELECTION), "");
    double de = 0, a = 0;
    GetGraphBand(Panel[panneau::PRINC], princ::GRAPHE, &de, &a);
    EXPECT_GT(de, a);   // hidden
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), avant));
    EXPECT_EQ(NbEtapes(), 0);
}

TEST_F(Selection_, SelectAllAndEscapeByTheirKeys) {
    UserPressKeys(Panel[panneau::PRINC], "Ctrl+A");
    EXPECT_EQ(Selection(), std::make_pair(0, nbTab - 1));
    UserPressKeys(Panel[panneau::PRINC], "Esc");
    EXPECT_EQ(Selection(), std::make_pair(-1, -1));

    struct Cas {
        int item;
        const char* touche;
    } const cas[] = {
        {barre::ITEM_COUPER, "Ctrl+X"},
        {barre::ITEM_COPIER, "Ctrl+C"},
        {barre::ITEM_COLLER, "Ctrl+V"},
        {barre::ITEM_SUPPRIMER, "Del"},
        {barre::ITEM_TOUT_SELECTIONNER, "Ctrl+A"},
        {barre::ITEM_DESELECTIONNER, "Esc"},
        {barre::ITEM_MESURE, "Ctrl+M"},
        {barre::ITEM_INSERER, "Ins"},
        {barre::ITEM_INSERER_PRESSE, "Ctrl+Shift+V"},
        {barre::ITEM_SUPPRIMER_PLAGE, "Ctrl+Del"},
    };
    const auto actions = GetPanelWidget(Panel[panneau::PRINC])->findChildren<QAction*>();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.touche);
        QAction* act = nullptr;
        for (QAction* x : actions)
            if (x->property("itemId").toInt() == c.item) act = x;
        ASSERT_NE(act, nullptr);
        EXPECT_EQ(act->shortcut(), QKeySequence(QString::fromLatin1(c.touche)));
    }
}

// Each edit on the selection only, one undo step named after it, undone and redone bit for bit.
TEST_F(Selection_, EachEditChangesTheSelectionOnlyAndUndoesBitForBit) {
    using Edit = std::function<void(double*, int)>;
    struct Cas {
        int item;
        const char* etape;
        std::vector<double> nombres;   // answers to the number dialog
        Edit attendu;                  // the same edit on a copy of the selected values
    } const cas[] = {
        {barre::ITEM_COUPER, "Cut", {}, ops::Efface},
        {barre::ITEM_SUPPRIMER, "Delete", {}, ops::Efface},
        {barre::ITEM_INVERSE, "Invert values", {}, ops::Inverse},
        {barre::ITEM_RETOURNER, "Reverse in time", {}, ops::Retourne},
        {barre::ITEM_NORMALISER, "Normalise", {}, ops::Normalise},
        {barre::ITEM_MOYENNE, "Remove DC", {}, ops::RetireMoyenne},
        {barre::ITEM_ECHELLE, "Scale", {2.5}, [](double* v, int n) { ops::Echelle(v, n, 2.5); }},
        {barre::ITEM_DECALER, "Shift", {-7}, [](double* v, int n) { ops::Decale(v, n, -7); }},
        {barre::ITEM_LISSER, "Smooth", {9}, [](double* v, int n) { ops::Lisse(v, n, 9); }},
        {barre::ITEM_BRUIT, "Add noise", {50}, nullptr},
        {barre::ITEM_FONDU_ENTREE, "Fade in", {}, ops::FonduEntree},
        {barre::ITEM_FONDU_SORTIE, "Fade out", {}, ops::FonduSortie},
        {barre::ITEM_HANN, "Hann window", {}, [](double* v, int n) { ops::AppliqueFenetre(v, n, ops::Fenetre::Hann); }},
        {barre::ITEM_HAMMING,
         "Hamming window",
         {},
         [](double* v, int n) { ops::AppliqueFenetre(v, n, ops::Fenetre::Hamming); }},
        {barre::ITEM_BLACKMAN,
         "Blackman window",
         {},
         [](double* v, int n) { ops::AppliqueFenetre(v, n, ops::Fenetre::Blackman); }},
        {barre::ITEM_TUKEY,
         "Tukey window",
         {0.25},
         [](double* v, int n) { ops::AppliqueFenetre(v, n, ops::Fenetre::Tukey, 0.25); }},
    };
    const int de = 100, a = 399;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.etape);
        ViderHistorique();
        Glisse(de, a, VAL_SHIFT_KEY);
        ASSERT_EQ(Selection(), std::make_pair(de, a));
        const std::vector<double> avant = Vecteur(Trace());
        seam.nombres.assign(c.nombres.begin(), c.nombres.end());
        UserSelectMenuItem(menu, c.item);
        const std::vector<double> apres = Vecteur(Trace());

        EXPECT_TRUE(MemesBits(Vecteur(Trace(), de), Vecteur(avant.data(), de)));
        EXPECT_TRUE(MemesBits(Vecteur(Trace() + a + 1, nbTab - a - 1), Vecteur(avant.data() + a + 1, nbTab - a - 1)));
        if (c.attendu) {
            std::vector<double> v(avant.begin() + de, avant.begin() + a + 1);
            c.attendu(v.data(), int(v.size()));
            EXPECT_EQ(Vecteur(Trace() + de, a - de + 1), v);
        } else {
            for (int i = de; i <= a; ++i) EXPECT_LE(std::abs(Trace()[i] - avant[i]), 50.0) << i;
            EXPECT_FALSE(MemesBits(apres, avant));
        }
        EXPECT_EQ(NbEtapes(), 1);
        EXPECT_EQ(TexteItem(barre::ITEM_ANNULER), std::string("__Undo ") + c.etape);
        UserPressKeys(Panel[panneau::PRINC], "Ctrl+Z");
        EXPECT_TRUE(MemesBits(Vecteur(Trace()), avant));
        UserPressKeys(Panel[panneau::PRINC], "Ctrl+Y");
        EXPECT_TRUE(MemesBits(Vecteur(Trace()), apres));
        UserPressKeys(Panel[panneau::PRINC], "Ctrl+Z");
    }
    // Asked in a dialog named after the edit; a cancelled dialog changes nothing.
    EXPECT_NE(std::find(seam.libelles.begin(), seam.libelles.end(), "Add noise|Noise amplitude (±, in codes):"),
              seam.libelles.end());
    const std::vector<double> avant = Vecteur(Trace());
    UserSelectMenuItem(menu, barre::ITEM_ECHELLE);
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), avant));
    EXPECT_EQ(NbEtapes(), 0);
}

TEST_F(Selection_, WithoutSelectionTheWholeBufferAndTheLimits) {
    Trace()[0] = -8192;
    Trace()[1] = 8191;
    Trace()[2] = 3.5;
    MinMax(Trace());
    UserSelectMenuItem(menu, barre::ITEM_INVERSE);
    EXPECT_EQ(Trace()[0], 8191.0);
    EXPECT_EQ(Trace()[1], -8191.0);
    seam.nombres = {1000};
    UserSelectMenuItem(menu, barre::ITEM_ECHELLE);
    for (int i = 0; i < nbTab; ++i) ASSERT_TRUE(Trace()[i] >= -8192 && Trace()[i] <= 8191) << i;
    EXPECT_EQ(Trace()[0], 8191.0);
    EXPECT_EQ(Trace()[1], -8192.0);
    EXPECT_EQ(Trace()[2], -3500.0);
    UserSelectMenuItem(menu, barre::ITEM_SUPPRIMER);
    EXPECT_EQ(Vecteur(Trace()), std::vector<double>(nbTab, 0.0));
    EXPECT_EQ(NbEtapes(), 3);
}

// Fades and windows reach the ends of the selection: the first point of a fade in and both ends of a
// Hann window go to 0, the last point of a fade in keeps its value.
TEST_F(Selection_, FadesAndWindowsEndWhereTheSelectionEnds) {
    for (int i = 0; i < nbTab; ++i) Trace()[i] = 1000;
    MinMax(Trace());
    Glisse(100, 199, VAL_SHIFT_KEY);
    UserSelectMenuItem(menu, barre::ITEM_FONDU_ENTREE);
    EXPECT_EQ(Trace()[99], 1000.0);
    EXPECT_EQ(Trace()[100], 0.0);
    EXPECT_NEAR(Trace()[150], 1000.0 * 50 / 99, 1e-9);
    EXPECT_EQ(Trace()[199], 1000.0);
    Glisse(1000, 1100, VAL_SHIFT_KEY);
    UserSelectMenuItem(menu, barre::ITEM_HANN);
    EXPECT_EQ(Trace()[1000], 0.0);
    EXPECT_NEAR(Trace()[1050], 1000.0, 1e-9);   // the middle of 101 points
    EXPECT_NEAR(Trace()[1100], 0.0, 1e-9);
    // Tukey asks its fraction in a dialog named after it; what was typed is offered next time.
    Glisse(2000, 2100, VAL_SHIFT_KEY);
    seam.nombres = {0.0};
    UserSelectMenuItem(menu, barre::ITEM_TUKEY);
    EXPECT_EQ(seam.libelles.back(), "Tukey window|Tapered fraction (0: flat, 1: Hann):");
    EXPECT_EQ(Vecteur(Trace() + 2000, 101), std::vector<double>(101, 1000.0));   // 0: flat
    EXPECT_EQ(NbEtapes(), 2);   // an edit that changes nothing is no step
}

// Insert and Delete and close the gap move the rest of the waveform: the end is trimmed or padded,
// the whole change is one undo step.
TEST_F(Selection_, InsertAndDeleteSpansShiftTheRest) {
    for (int i = 0; i < nbTab; ++i) Trace()[i] = i % 5000;
    MinMax(Trace());
    const std::vector<double> depart = Vecteur(Trace());
    struct Cas {
        const char* nom;
        int de, a;   // the selection; de < 0: none, the cursor at a
        int item;
        std::vector<double> nombres;   // answers to the dialogs
        const char* presse;            // the clipboard
        std::function<std::vector<double>(std::vector<double>)> attendu;
        std::pair<int, int> selection;   // after
        const char* etape;
        const char* statut;
    } const cas[] = {
        {"insert a constant at the selection's start",
         200,
         204,
         barre::ITEM_INSERER,
         {3, -500},
         "",
         [](std::vector<double> v) {
             v.insert(v.begin() + 200, 3, -500.0);
             v.resize(nbTab);
             return v;
         },
         {200, 202},
         "Insert points",
         "3 point(s) inserted at point 200; the last 3 points are lost."},
        {"insert at the cursor, cut at the end",
         -1,
         nbTab - 2,
         barre::ITEM_INSERER,
         {10, 7},
         "",
         [](std::vector<double> v) {
             v[nbTab - 2] = v[nbTab - 1] = 7;
             return v;
         },
         {nbTab - 2, nbTab - 1},
         "Insert points",
         "2 point(s) inserted at point 16382; the last 2 points are lost."},
        {"insert the clipboard",
         -1,
         300,
         barre::ITEM_INSERER_PRESSE,
         {},
         "1\n-2\n9000\n",
         [](std::vector<double> v) {
             v.insert(v.begin() + 300, {1.0, -2.0, 8191.0});
             v.resize(nbTab);
             return v;
         },
         {300, 302},
         "Insert clipboard",
         "3 point(s) inserted at point 300; the last 3 points are lost."},
        {"delete: the end takes the last value",
         100,
         109,
         barre::ITEM_SUPPRIMER_PLAGE,
         {},
         "",
         [](std::vector<double> v) {
             const double fin = v.back();
             v.erase(v.begin() + 100, v.begin() + 110);
             v.resize(nbTab, fin);
             return v;
         },
         {-1, -1},
         "Delete and close the gap",
         "10 point(s) deleted; the end is padded with the last value (1383)."},
        {"delete the tail: the point before it repeats",
         nbTab - 4,
         nbTab - 1,
         barre::ITEM_SUPPRIMER_PLAGE,
         {},
         "",
         [](std::vector<double> v) {
             for (int i = nbTab - 4; i < nbTab; ++i) v[i] = v[nbTab - 5];
             return v;
         },
         {-1, -1},
         "Delete and close the gap",
         "4 point(s) deleted; the end is padded with the last value (1379)."},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::copy(depart.begin(), depart.end(), Trace());
        MinMax(Trace());
        ViderHistorique();
        if (c.de >= 0) {
            Glisse(c.de, c.a, VAL_SHIFT_KEY);
            ASSERT_EQ(Selection(), std::make_pair(c.de, c.a));
        } else {
            Clic(c.a);
            ASSERT_EQ(Ed().cursX, c.a);
        }
        SetClipboardText(c.presse);
        seam.nombres.assign(c.nombres.begin(), c.nombres.end());
        UserSelectMenuItem(menu, c.item);
        EXPECT_EQ(Vecteur(Trace()), c.attendu(depart));
        EXPECT_EQ(Selection(), c.selection);
        EXPECT_EQ(Texte(princ::STATUT), c.statut);
        EXPECT_EQ(NbEtapes(), 1);
        EXPECT_EQ(TexteItem(barre::ITEM_ANNULER), std::string("__Undo ") + c.etape);
        UserPressKeys(Panel[panneau::PRINC], "Ctrl+Z");
        EXPECT_TRUE(MemesBits(Vecteur(Trace()), depart));
    }
    // Without a selection nothing is deleted; the status line says what to do. A cancelled count inserts nothing.
    std::copy(depart.begin(), depart.end(), Trace());
    MinMax(Trace());
    ViderHistorique();
    EffaceSelection();
    UserPressKeys(Panel[panneau::PRINC], "Ctrl+Del");
    EXPECT_EQ(Texte(princ::STATUT), "Select the points to delete first (Shift+drag).");
    seam.nombres.clear();
    UserSelectMenuItem(menu, barre::ITEM_INSERER);
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), depart));
    EXPECT_EQ(NbEtapes(), 0);
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(Selection_, ClipboardRoundTripAndPasteAtTheCursor) {
    Glisse(100, 104, VAL_SHIFT_KEY);
    UserPressKeys(Panel[panneau::PRINC], "Ctrl+C");
    std::string texte;
    GetClipboardText(&texte);
    EXPECT_EQ(texte, ops::VersTexte(Trace() + 100, 5));
    EXPECT_EQ(std::count(texte.begin(), texte.end(), '\n'), 5);
    const std::vector<double> copie = Vecteur(Trace() + 100, 5);

    // A click places the cursor (and clears the selection); the values land from there, bit for bit.
    Clic(2000);
    EXPECT_EQ(Ed().cursX, 2000);
    UserPressKeys(Panel[panneau::PRINC], "Ctrl+V");
    EXPECT_TRUE(MemesBits(Vecteur(Trace() + 2000, 5), copie));
    EXPECT_EQ(Selection(), std::make_pair(2000, 2004));   // what was pasted
    EXPECT_EQ(TexteItem(barre::ITEM_ANNULER), "__Undo Paste");

    // Cut: the values go to the clipboard, the range to 0.
    UserPressKeys(Panel[panneau::PRINC], "Ctrl+X");
    EXPECT_EQ(Vecteur(Trace() + 2000, 5), std::vector<double>(5, 0.0));
    GetClipboardText(&texte);
    EXPECT_EQ(texte, ops::VersTexte(copie.data(), 5));

    // Near the end, clipped to the buffer.
    Clic(nbTab - 2);
    ASSERT_EQ(Ed().cursX, nbTab - 2);
    const double avantDernier = Trace()[nbTab - 3];
    UserPressKeys(Panel[panneau::PRINC], "Ctrl+V");
    EXPECT_TRUE(MemesBits(Vecteur(Trace() + nbTab - 2, 2), Vecteur(copie.data(), 2)));
    EXPECT_EQ(Trace()[nbTab - 3], avantDernier);
    EXPECT_TRUE(seam.messages.empty());
}

// Pasted text is read by the import's rules: the value column of (index, value) or (time, value)
// lines, header lines skipped, and the status line says which column was taken.
TEST_F(Selection_, SpreadsheetPasteTakesTheValueColumnAndABadLineIsTold) {
    Clic(300);
    // The one numeric column of semicolon separated lines, decimal comma.
    SetClipboardText("1,5;a\n-2,25;b\n9000;c\n");
    UserSelectMenuItem(menu, barre::ITEM_COLLER);
    EXPECT_EQ(Vecteur(Trace() + 300, 3), (std::vector<double>{1.5, -2.25, 8191}));
    EXPECT_EQ(NbEtapes(), 1);
    EXPECT_EQ(Texte(princ::STATUT), "Pasted: 3 values from column 1 of 2, 0 header line(s) skipped");

    // Two columns under a header, as a spreadsheet copies them: the values, not the index.
    Clic(1000);
    SetClipboardText("Index\tVoltage\n0\t100\n1\t-200\n2\t300\n3\t-400\n");
    UserSelectMenuItem(menu, barre::ITEM_COLLER);
    EXPECT_EQ(Vecteur(Trace() + 1000, 4), (std::vector<double>{100, -200, 300, -400}));
    EXPECT_EQ(Selection(), std::make_pair(1000, 1003));
    EXPECT_EQ(Texte(princ::STATUT), "Pasted: 4 values from column 2 of 2, 1 header line(s) skipped");
    EXPECT_EQ(NbEtapes(), 2);
    // One plain column says nothing.
    SetClipboardText("7\n8\n");
    UserSelectMenuItem(menu, barre::ITEM_COLLER);
    EXPECT_EQ(Texte(princ::STATUT), "");

    // A bad line: reported with its number, nothing changed, no step.
    const std::vector<double> avant = Vecteur(Trace());
    SetClipboardText("1\n2\ntotal\n3\n");
    UserSelectMenuItem(menu, barre::ITEM_COLLER);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].text, "Line 3: \"total\" is not a number. Nothing was pasted.");
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), avant));
    EXPECT_EQ(NbEtapes(), 3);

    SetClipboardText("\n");
    UserSelectMenuItem(menu, barre::ITEM_COLLER);
    ASSERT_EQ(seam.messages.size(), 2u);
    EXPECT_EQ(seam.messages[1].text, "The clipboard holds no values.");
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), avant));
}

TEST_F(Selection_, VoltageOfACodeAsTheStoreTransferSendsIt) {
    struct Cas {
        double valeur, amplitude, offset, volts;
    } const cas[] = {
        {8191, 2.0, 0.0, 1.0},
        {-8191, 2.0, 0.0, -1.0},
        {-8192, 2.0, 0.0, -8192.0 / 8191},
        {0, 4.0, 1.5, 1.5},
        {2.9, 8191 * 2.0, 0.0, 2.0},   // truncated toward zero
        {-2.9, 8191 * 2.0, 0.0, -2.0},
        {8192, 8191 * 2.0, 0.0, -8192.0},   // only the low 14 bits go out
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.valeur);
        EXPECT_DOUBLE_EQ(TensionDe(c.valeur, c.amplitude, c.offset), c.volts);
    }
}

TEST_F(Selection_, MeasuringCursorsReadOut) {
    Document().setPlayback({1000.0, 2.0, 0.5});
    Trace()[1000] = 8191;
    Trace()[5096] = -4095.5;
    MinMax(Trace());

    UserPressKeys(Panel[panneau::PRINC], "Ctrl+M");
    EXPECT_TRUE(MesureActive());
    int coche = 0;
    GetMenuBarAttribute(menu, barre::ITEM_MESURE, ATTR_CHECKED, &coche);
    EXPECT_EQ(coche, 1);
    EXPECT_EQ(Texte(princ::MESUREDT), "Click: A    Ctrl+click: B");

    Clic(1000.3);
    Clic(5095.8, VAL_CTRL_KEY);
    EXPECT_EQ(CurseurMesure(0), 1000);
    EXPECT_EQ(CurseurMesure(1), 5096);
    double x = 0;
    GetGraphMarker(Panel[panneau::PRINC], princ::GRAPHE, 1, &x);
    EXPECT_EQ(x, 1000.0);
    GetGraphMarker(Panel[panneau::PRINC], princ::GRAPHE, 2, &x);
    EXPECT_EQ(x, 5096.0);
    EXPECT_EQ(Texte(princ::MESUREA), "A = 1000 : 1.5000 V");
    EXPECT_EQ(Texte(princ::MESUREB), "B = 5096 : 0.0001 V");   // -4095 (truncated): 0.5 - 4095/8191
    // 4096 points of a 16384-point period at 1 kHz.
    EXPECT_EQ(Texte(princ::MESUREDT), "ΔN = 4096    Δt = 250 µs");
    EXPECT_EQ(Texte(princ::MESUREF), "1/Δt = 4 kHz");

    // The store-send panel opens with the document's playback settings; changed there, they change the
    // read-outs at once.
    const int envarb = Panel[panneau::ENVARB];
    PrepareEnvarb(envarb);
    UserSetCtrlVal(envarb, envarb::FREQ, 2000.0);
    EXPECT_EQ(Texte(princ::MESUREDT), "ΔN = 4096    Δt = 125 µs");
    EXPECT_EQ(Texte(princ::MESUREF), "1/Δt = 8 kHz");
    UserSetCtrlVal(envarb, envarb::OFFSET, -1.0);
    EXPECT_EQ(Texte(princ::MESUREA), "A = 1000 : 0.0000 V");

    // B before A: negative Δ; an edit under A shows at once.
    Clic(9192);
    EXPECT_EQ(Texte(princ::MESUREDT), "ΔN = -4096    Δt = -125 µs");
    EXPECT_EQ(Texte(princ::MESUREF), "1/|Δt| = 8 kHz");   // never a positive 1/Δt for a negative Δt
    Glisse(9190, 9194, VAL_SHIFT_KEY);                    // a selection leaves the cursors where they are
    EXPECT_EQ(CurseurMesure(0), 9192);
    UserSelectMenuItem(menu, barre::ITEM_SUPPRIMER);
    EXPECT_EQ(Texte(princ::MESUREA), "A = 9192 : -1.0000 V");

    // Off: markers and read-outs go.
    UserSelectMenuItem(menu, barre::ITEM_MESURE);
    EXPECT_FALSE(MesureActive());
    GetGraphMarker(Panel[panneau::PRINC], princ::GRAPHE, 1, &x);
    EXPECT_TRUE(std::isnan(x));
    EXPECT_EQ(Texte(princ::MESUREA), "");
    EXPECT_EQ(Texte(princ::MESUREDT), "");
}

// The selection and the markers belong to the document: an undo brings back those of its step, band,
// strip and markers included.
TEST_F(Selection_, UndoBringsBackTheSelectionAndMarkersOfItsStep) {
    UserPressKeys(Panel[panneau::PRINC], "Ctrl+M");
    Clic(1000);
    Glisse(100, 399, VAL_SHIFT_KEY);
    const std::string bandeau = Texte(princ::SELECTION);
    const std::string mesureA = Texte(princ::MESUREA);
    UserSelectMenuItem(menu, barre::ITEM_RETOURNER);
    Clic(2000);   // A moves, the selection goes
    ASSERT_EQ(Selection(), std::make_pair(-1, -1));
    ASSERT_EQ(CurseurMesure(0), 2000);

    UserPressKeys(Panel[panneau::PRINC], "Ctrl+Z");
    EXPECT_EQ(Selection(), std::make_pair(100, 399));
    EXPECT_EQ(Texte(princ::SELECTION), bandeau);
    EXPECT_EQ(CurseurMesure(0), 1000);
    EXPECT_EQ(Texte(princ::MESUREA), mesureA);
    double x = 0;
    GetGraphMarker(Panel[panneau::PRINC], princ::GRAPHE, 1, &x);
    EXPECT_EQ(x, 1000.0);
    UserPressKeys(Panel[panneau::PRINC], "Ctrl+M");
}

// The strip, the hint and the step names switch with the language.
TEST_F(Selection_, ReadOutsFollowTheLanguage) {
    ConnecteLangue();
    Glisse(10, 19, VAL_SHIFT_KEY);
    UserSelectMenuItem(menu, barre::ITEM_NORMALISER);
    UserSelectMenuItem(menu, barre::ITEM_MESURE);
    PlaceCurseurMesure(0, 15);   // A alone: its volts read-out and the hint for B
    struct Cas {
        int langue;
        const char *selection, *aide, *annuler, *item;
        const char* lectureA;   // A's read-out with the language's decimal mark
    } const cas[] = {
        {0, "Sélection : 10..19 (10)", "Clic : A    Ctrl+clic : B", "__Annuler : Normalisation", "__Normaliser",
         "A = 15 : 0,3951 V"},
        {2, "Auswahl: 10..19 (10)", "Klick: A    Strg+Klick: B", "__Rückgängig: Normalisieren", "__Normalisieren",
         "A = 15 : 0,3951 V"},
        {4, "Selezione: 10..19 (10)", "Clic: A    Ctrl+clic: B", "__Annulla: Normalizzazione", "__Normalizza",
         "A = 15 : 0,3951 V"},
        {1, "Selection: 10..19 (10)", "Click: A    Ctrl+click: B", "__Undo Normalise", "__Normalise",
         "A = 15 : 0.3951 V"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.langue);
        workspace().setLangue(c.langue);   // answered by the main window's and the editor's own handlers
        EXPECT_EQ(Texte(princ::MESUREA), c.lectureA);
        EXPECT_EQ(Texte(princ::SELECTION), c.selection);
        EXPECT_EQ(Texte(princ::MESUREDT), c.aide);
        EXPECT_EQ(TexteItem(barre::ITEM_ANNULER), c.annuler);
        EXPECT_EQ(TexteItem(barre::ITEM_NORMALISER), c.item);
    }
}

}   // namespace
