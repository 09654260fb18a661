// Undo history, unsaved-changes question and shortcuts, driven as a user drives them.
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/historique.h"
#include "files/fichier.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

// The presenter of the workspace's document, as the program makes it.
Editeur& Ed() { return editeurCourant(); }

// Answers the program's boxes with scripted replies so that no dialog waits for a person. A test
// sets reponse and fichier before it acts, then reads questions to see what was asked. Printing is
// refused, and opening documents or links reports success without doing anything.
struct Seam : UiSeam {
    int reponse = 1;       // button chosen in question boxes
    std::string fichier;   // path given by file dialogs ("" cancels)
    std::vector<std::string> questions;
    void message(const std::string&, const std::string&) override {}
    int question(const std::string& title, const std::string&, const std::string& b1, const std::string& b2,
                 const std::string& b3, int, int) override {
        // Joins title and buttons, for example "Unsaved changes|__Save|__Discard|__Cancel", so
        // that one string comparison checks both. The message body is left out.
        questions.push_back(title + "|" + b1 + "|" + b2 + "|" + b3);
        return reponse;
    }
    int fileSelect(const std::string&, const std::string&, const std::string&, const std::string&, int button,
                   std::string* path) override {
        // An empty path plays the user cancelling; the caller's path is then left untouched.
        if (fichier.empty()) return VAL_NO_FILE_SELECTED;
        *path = fichier;
        // The result depends on the button alone, not on the disk: a save is told the file is new
        // even if it exists.
        return button == VAL_SAVE_BUTTON ? VAL_NEW_FILE_SELECTED : VAL_EXISTING_FILE_SELECTED;
    }
    bool printDialog(int*, int*, std::string*) override { return false; }
    bool openDocument(const std::string&) override { return true; }
    bool openUrl(const std::string&) override { return true; }
};

// One object for the whole run: SetUp assigns a new value to it, which keeps the address given to
// SetUiSeam valid.
Seam seam;

// Takes a copy of nbTab samples, so a later edit of the buffer does not change the snapshot. The
// pointer must give access to at least that many values.
std::vector<double> Vecteur(const double* b) { return std::vector<double>(b, b + nbTab); }

// Bit for bit: -0.0 and 0.0 differ, as do NaNs of different payloads.
bool MemesBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Reads the samples back from the plot, in order of x. Comparing them with the buffer shows that
// an undo redrew the curve as well as restoring the data.
std::vector<double> CourbeAffichee() {
    auto* g = static_cast<QCustomPlot*>(GetCtrlWidget(Panel[panneau::PRINC], princ::GRAPHE));
    std::vector<double> y;
    auto d = g->graph(0)->data();
    for (auto it = d->constBegin(); it != d->constEnd(); ++it) y.push_back(it->value);
    return y;
}

std::string TexteItem(int item) {
    char t[1024] = "";
    GetMenuBarAttribute(menu, item, ATTR_ITEM_NAME, t);
    return t;
}

// Starts at -1 so that an attribute left unread matches neither 0 (enabled) nor 1 (dimmed).
int Grise(int item) {
    int v = -1;
    GetMenuBarAttribute(menu, item, ATTR_MENU_DIMMED, &v);
    return v;
}

std::string Titre() {
    char t[256] = "";
    GetPanelAttribute(Panel[panneau::PRINC], ATTR_TITLE, t);
    return t;
}

// Plays one mouse stroke in graph coordinates, by way of its midpoint: from (100, 0) to (300,
// 2000) the drags go to (200, 1000), then (300, 2000). The false given to the press means a single
// press, not a double one.
void Trait(double x0, double y0, double x1, double y1) {
    const int p = Panel[panneau::PRINC];
    UserGraphPress(p, princ::GRAPHE, x0, y0, false);
    UserGraphDrag(p, princ::GRAPHE, (x0 + x1) / 2, (y0 + y1) / 2);
    UserGraphDrag(p, princ::GRAPHE, x1, y1);
    UserGraphRelease(p, princ::GRAPHE, x1, y1);
}

// A .trc of 16384 samples (resampled one to one): value of sample i is f(i).
void EcritTrc(const std::string& path, const std::function<int(int)>& f) {
    // The header is all zero bytes; the samples follow it, four bytes each.
    QByteArray b(ENTETE_TRC, '\0');
    for (int i = 0; i < NB_POINTS; ++i) {
        // Puts the value in the upper 16 of 20 bits, offset so that zero falls at mid-scale: 0
        // gives 0x80000 and -500 gives 516288, or 0x7E0C0. The high byte is written first, so -500
        // becomes 00 07 E0 C0.
        const uint32_t w = uint32_t((f(i) << 4) + 0x80000) & 0xFFFFFu;
        const char o[4] = {char(w >> 24), char(w >> 16), char(w >> 8), char(w)};
        b.append(o, 4);
    }
    QFile q(QString::fromStdString(path));
    // A failure here leaves this helper but not the test that called it. The assertion also
    // requires the function to return void.
    ASSERT_TRUE(q.open(QIODevice::WriteOnly));
    q.write(b);
}

// Shares the loaded panels between tests and resets the document, the history and the scripted
// replies before each one. Every test gets its own temporary directory, removed with the fixture.
class Historique : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitUserInterface(nullptr, nullptr);
        // Language 1 is English, which the expected menu texts and titles rely on.
        langue = 1;
        // A handle above 0 means the panel is already loaded, so it is kept. The main panel must
        // be there before its menu bar can be fetched.
        for (int n : {panneau::MATH, panneau::PRINC, panneau::TABLEAU, panneau::TABNEW, panneau::TRACE})
            if (Panel[n] <= 0) Panel[n] = LoadPanel(0, ZEMPRA_BIN_DIR "/zempra.uir", n);
        menu = GetPanelMenuBar(Panel[panneau::PRINC]);
        Ed().Attache();
        SetPanelSize(Panel[panneau::PRINC], 800, 1280);
        DisplayPanel(Panel[panneau::PRINC]);
    }

    // Also called by hand between the cases of a table, so it must work more than once within a
    // test and undo whatever the case before left behind.
    void SetUp() override {
        ASSERT_GT(Panel[panneau::PRINC], 0);
        ASSERT_TRUE(dir.isValid());
        SetUiSeam(&seam);
        seam = Seam();
        while (GetPopupDepth() > 0) RemovePopup(0);
        // 2 is the idle state: TearDown takes any other value as a mode still to be left.
        Ed().typeDessin = 2;
        Ed().start = 0;
        // Values no 16-bit copy could hold, and a negative zero.
        for (int i = 0; i < nbTab; ++i) Trace()[i] = std::round(4000.0 * std::sin(i * 0.003)) + 0.25;
        Trace()[7] = -0.0;
        // The samples were written straight into the buffer, so the extremes are computed again
        // here. Clearing the history comes last, so that the test starts with no steps and this
        // content counts as unchanged.
        MinMax(Trace());
        NommeDocument("x.arb", "x.arb");
        ViderHistorique();
    }

    void TearDown() override {
        // A test that stopped in the middle of a mode leaves it through the Quit button, while the
        // seam is still there to answer.
        if (Ed().typeDessin != 2) UserClickCtrl(Panel[panneau::PRINC], princ::QUITTER);
        SetUiSeam(nullptr);
    }

    std::string Chemin(const char* nom) const { return QDir(dir.path()).filePath(nom).toStdString(); }

    QTemporaryDir dir;
};

TEST_F(Historique, DrawingStrokeIsOneStepUndoneAndRedoneByKeys) {
    const int p = Panel[panneau::PRINC];
    const std::vector<double> avant = Vecteur(Trace());
    EXPECT_EQ(Grise(barre::ITEM_ANNULER), 1);
    EXPECT_EQ(TexteItem(barre::ITEM_ANNULER), "__Undo");

    UserSelectMenuItem(menu, barre::ITEM_DESSIN);
    Trait(100, 0, 300, 2000);
    // Strokes go to the working copy tabTemp; the document's buffer receives them on OK.
    const std::vector<double> premier = Vecteur(Ed().tabTemp);
    Trait(1000, -100, 900, -3000);
    const std::vector<double> second = Vecteur(Ed().tabTemp);
    // The Edit menu is dimmed while drawing: its keys choose nothing.
    UserPressKeys(p, "Ctrl+Z");
    EXPECT_TRUE(MemesBits(Vecteur(Ed().tabTemp), second));
    UserClickCtrl(p, princ::OK);
    ASSERT_TRUE(MemesBits(Vecteur(Trace()), second));

    // One OK brings in both strokes, yet each remains a step of its own.
    EXPECT_EQ(NbEtapes(), 2);
    EXPECT_EQ(TexteItem(barre::ITEM_ANNULER), "__Undo Drawing");
    EXPECT_EQ(Grise(barre::ITEM_ANNULER), 0);
    EXPECT_EQ(Grise(barre::ITEM_RETABLIR), 1);
    EXPECT_EQ(Titre(), "ZEMPRA version 2.0 - x.arb *");   // a drawing keeps the name

    UserPressKeys(p, "Ctrl+Z");
    // The first undo stops at the state between the two strokes, not at the one before the
    // drawing.
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), premier));
    EXPECT_TRUE(MemesBits(CourbeAffichee(), premier));
    EXPECT_EQ(TexteItem(barre::ITEM_RETABLIR), "R__edo Drawing");
    UserPressKeys(p, "Ctrl+Z");
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), avant));
    EXPECT_EQ(Grise(barre::ITEM_ANNULER), 1);
    // Back at the content the history was cleared on, the title loses its star.
    EXPECT_EQ(Titre(), "ZEMPRA version 2.0 - x.arb");
    UserPressKeys(p, "Ctrl+Shift+Z");
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), premier));
    UserPressKeys(p, "Ctrl+Y");
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), second));
    EXPECT_TRUE(MemesBits(CourbeAffichee(), second));
    EXPECT_EQ(Titre(), "ZEMPRA version 2.0 - x.arb *");   // a drawing keeps the name
}

TEST_F(Historique, DoublePressStrokesAreUndoneToo) {
    const int p = Panel[panneau::PRINC];
    const std::vector<double> avant = Vecteur(Trace());
    UserSelectMenuItem(menu, barre::ITEM_DESSIN);
    Trait(100, 0, 300, 2000);
    // The second stroke begins with a double press where the first one ended, and must still count
    // as a step.
    UserGraphPress(p, princ::GRAPHE, 300, 2000, true);
    UserGraphDrag(p, princ::GRAPHE, 500, -2000);
    UserGraphRelease(p, princ::GRAPHE, 500, -2000);
    UserClickCtrl(p, princ::OK);
    ASSERT_EQ(Trace()[500], -2000.0);
    EXPECT_EQ(NbEtapes(), 2);
    while (NbEtapes() > 0) Annuler();
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), avant));
}

TEST_F(Historique, QuittingTheDrawingRecordsNothing) {
    UserSelectMenuItem(menu, barre::ITEM_DESSIN);
    Trait(100, 0, 300, 2000);
    UserClickCtrl(Panel[panneau::PRINC], princ::QUITTER);
    EXPECT_EQ(NbEtapes(), 0);
    EXPECT_FALSE(ModifsNonEnregistrees());
}

// Each kind of edit, undone then redone through the Edit menu, bit for bit.
TEST_F(Historique, UndoAfterEachKindOfEditRestoresTheBuffer) {
    const int p = Panel[panneau::PRINC];
    const std::string arb = Chemin("autre.arb"), trc = Chemin("scope.trc");
    std::vector<double> fichier(NB_POINTS);
    // Half values from -150.5 to 148.5, which whole-number storage would lose.
    for (int i = 0; i < NB_POINTS; ++i) fichier[i] = i % 300 - 150.5;
    ASSERT_EQ(EcritArb(arb, fichier.data()), ARB_OK);
    EcritTrc(trc, [](int i) { return (i * 7) % 1000 - 500; });

    struct Cas {
        const char* nom;   // step name in the Undo item
        std::function<void()> edite;
    };
    // The cases do not depend on each other, as SetUp runs before each. The lambdas capture by
    // reference and are called while the locals they use still exist.
    const Cas cas[] = {
        {"Segment",
         [&] {
             UserSelectMenuItem(menu, barre::ITEM_SEGMENT);
             UserGraphPress(p, princ::GRAPHE, 1000.0, -500.0, true);
             UserGraphRelease(p, princ::GRAPHE, 1000.0, -500.0);
             UserGraphPress(p, princ::GRAPHE, 1300.0, 480.0, false);
             UserGraphRelease(p, princ::GRAPHE, 1300.0, 480.0);
             UserClickCtrl(p, princ::OK);
         }},
        {"Model",
         [&] {
             UserSelectMenuItem(menu, barre::ITEM_MATH);
             UserSetCtrlVal(Panel[panneau::MATH], math::ACTION, 1.0);   // add
             UserClickCtrl(Panel[panneau::MATH], math::OK);
         }},
        {"Point table",
         [&] {
             UserSelectMenuItem(menu, barre::ITEM_TABLEAU);
             // A click on the list opens the value panel. Its OK returns to the table and the
             // table's OK applies the edit, so the whole visit makes one step.
             SetCtrlIndex(Panel[panneau::TABLEAU], tableau::LISTE, 5);
             UserClickCtrl(Panel[panneau::TABLEAU], tableau::LISTE);
             UserSetCtrlVal(Panel[panneau::TABNEW], tabnew::VAL, 1234.0);
             UserClickCtrl(Panel[panneau::TABNEW], tabnew::OK);
             UserClickCtrl(Panel[panneau::TABLEAU], tableau::OK);
         }},
        {"Invert values", [&] { UserSelectMenuItem(menu, barre::ITEM_INVERSE); }},
        // Untitled and unchanged, the document takes the file opened (else a new one would).
        {"Open",
         [&] {
             NommeDocument("", "");
             seam.fichier = arb;
             UserSelectMenuItem(menu, barre::ITEM_OUVRIR);
         }},
        {"Trace import",
         [&] {
             NommeDocument("", "");
             seam.fichier = trc;
             UserSelectMenuItem(menu, barre::ITEM_OUVRIR);
             // A trace import stops at a panel of its own before it changes the buffer. If the
             // panel is absent, this leaves only the lambda, and the check for a changed buffer
             // then fails the test.
             ASSERT_EQ(GetTopPopup(), Panel[panneau::TRACE]);
             UserClickCtrl(Panel[panneau::TRACE], trace::OK);
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        SetUp();
        // Must follow SetUp, which puts the scripted reply back to its default.
        seam.reponse = VAL_GENERIC_POPUP_BTN2;   // unsaved changes before an open: discard
        const std::vector<double> avant = Vecteur(Trace());
        c.edite();
        const std::vector<double> apres = Vecteur(Trace());
        // An edit that changed nothing would let the undo checks below pass without proving
        // anything.
        ASSERT_FALSE(MemesBits(apres, avant));
        ASSERT_EQ(NbEtapes(), 1);
        EXPECT_EQ(TexteItem(barre::ITEM_ANNULER), std::string("__Undo ") + c.nom);

        UserSelectMenuItem(menu, barre::ITEM_ANNULER);
        EXPECT_TRUE(MemesBits(Vecteur(Trace()), avant));
        EXPECT_TRUE(MemesBits(CourbeAffichee(), avant));
        UserSelectMenuItem(menu, barre::ITEM_RETABLIR);
        EXPECT_TRUE(MemesBits(Vecteur(Trace()), apres));
        EXPECT_TRUE(MemesBits(CourbeAffichee(), apres));
    }
}

TEST_F(Historique, OpeningAFileMarksTheBufferSavedAndTheStepNamesItInEachLanguage) {
    const std::string arb = Chemin("w.arb");
    std::vector<double> fichier(NB_POINTS, 12.0);
    ASSERT_EQ(EcritArb(arb, fichier.data()), ARB_OK);
    seam.fichier = arb;
    UserSelectMenuItem(menu, barre::ITEM_OUVRIR);
    EXPECT_FALSE(ModifsNonEnregistrees());
    EXPECT_EQ(Titre(), "ZEMPRA version 2.0 - w.arb");
    // Indexed by language number, 0 to 4. The label is made again on each change of language, from
    // the same recorded step.
    const char* attendus[] = {"__Annuler : Ouverture", "__Undo Open", "__Rückgängig: Öffnen", "Des__hacer: Abrir",
                              "__Annulla: Apertura"};
    for (int l = 0; l < 5; ++l) {
        workspace().setLangue(l);   // the editor answers the workspace's signal
        EXPECT_EQ(TexteItem(barre::ITEM_ANNULER), attendus[l]);
    }
    // SetUp does not reset the language, so it is put back here for the tests that follow.
    langue = 1;
    UserSelectMenuItem(menu, barre::ITEM_ANNULER);
    // Undoing the open brings back the old samples under the new file's name, so the buffer no
    // longer matches that file.
    EXPECT_TRUE(ModifsNonEnregistrees());
    EXPECT_EQ(Titre(), "ZEMPRA version 2.0 - w.arb *");
}

TEST_F(Historique, HistoryKeepsTheLast100StepsInBoundedMemory) {
    const std::vector<double> debut = Vecteur(Trace());
    for (int i = 0; i < 150; ++i) Ed().Inverse();   // each changes the whole buffer
    EXPECT_EQ(NbEtapes(), HISTORIQUE_MAX);
    // Non-integer values: old and new as doubles, nothing more.
    const size_t doubles = MemoireHistorique();
    // With 100 steps of 16384 points, the old and new doubles take 26,214,400 bytes; the tenth
    // added for overhead makes the limit 28,835,840.
    EXPECT_LE(doubles, size_t(HISTORIQUE_MAX) * 2 * NB_POINTS * sizeof(double) * 11 / 10);
    RecordProperty("bytes_100_full_steps_doubles", std::to_string(doubles));
    for (int i = 0; i < HISTORIQUE_MAX; ++i) Annuler();
    EXPECT_EQ(NbEtapes(), 0);
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), debut));   // 50 reverses from the start: back to it
    // With nothing left to undo, the call must change nothing.
    Annuler();
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), debut));

    // Whole numbers, as drawing and the models give: 16 bits a value.
    for (int i = 0; i < nbTab; ++i) Trace()[i] = (i % 2000) - 1000;
    ViderHistorique();
    for (int i = 0; i < 150; ++i) Ed().Inverse();
    // The ramp passes through 0 at 1000, 3000 and so on up to 15000: 8 points, where the limit
    // leaves room for 16 indexes a step. For 100 steps that makes 7,216,000 bytes with a 4-byte
    // int, about a quarter of the limit for doubles.
    const size_t entiers = MemoireHistorique();
    // Reverse turns 0 into -0: one index noted for each.
    EXPECT_LE(entiers, size_t(HISTORIQUE_MAX) * (2 * NB_POINTS * sizeof(int16_t) + 16 * sizeof(int)) * 11 / 10);
    RecordProperty("bytes_100_full_steps_integers", std::to_string(entiers));
    std::printf("history of 100 full-buffer steps: %zu bytes (doubles), %zu bytes (whole numbers)\n", doubles, entiers);
}

TEST_F(Historique, ANewStepDropsTheStepsUndone) {
    Ed().Inverse();
    Ed().Inverse();
    Annuler();
    // Two edits and one undo leave one step on each side; the table edit below then gives two to
    // undo and none to redo.
    EXPECT_EQ(NbEtapesRetablir(), 1);
    UserSelectMenuItem(menu, barre::ITEM_TABLEAU);
    SetCtrlIndex(Panel[panneau::TABLEAU], tableau::LISTE, 9);
    UserClickCtrl(Panel[panneau::TABLEAU], tableau::LISTE);
    UserSetCtrlVal(Panel[panneau::TABNEW], tabnew::VAL, -77.0);
    UserClickCtrl(Panel[panneau::TABNEW], tabnew::OK);
    UserClickCtrl(Panel[panneau::TABLEAU], tableau::OK);
    EXPECT_EQ(NbEtapes(), 2);
    EXPECT_EQ(NbEtapesRetablir(), 0);
    EXPECT_EQ(Grise(barre::ITEM_RETABLIR), 1);
}

// Quit with unsaved changes: Save writes the file and quits, Discard quits, Cancel stays.
TEST_F(Historique, QuitWithUnsavedChangesAsksSaveDiscardCancel) {
    // Keeps the ini path inside the temporary directory before the quit code runs.
    repIni = Chemin("zempra.ini");
    struct Cas {
        int reponse;
        const char* fichier;   // "" : no file chosen in the save dialog
        bool quitte;
        bool ecrit;
    } const cas[] = {
        {VAL_GENERIC_POPUP_BTN1, "saved.arb", true, true},
        {VAL_GENERIC_POPUP_BTN1, "", false, false},   // Save, then the dialog cancelled: stays
        {VAL_GENERIC_POPUP_BTN2, "", true, false},
        {VAL_GENERIC_POPUP_BTN3, "", false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.reponse);
        SetUp();
        repIni = Chemin("zempra.ini");
        Ed().Inverse();
        const std::vector<double> modifie = Vecteur(Trace());
        seam.reponse = c.reponse;
        // An empty name stays empty instead of becoming the directory's path, so the seam plays a
        // cancelled dialog.
        const std::string cible = *c.fichier ? Chemin(c.fichier) : std::string();
        seam.fichier = cible;
        // The loop is asked to end with 99 first; quitting asks again with 0, which wins.
        QTimer::singleShot(0, [] {
            QuitUserInterface(99);
            UserSelectMenuItem(menu, barre::ITEM_QUITTER);
        });
        // Blocks until the loop ends. The timer fires once it is running, so the quit command is
        // handled inside a live loop, and the exit code tells the two outcomes apart: 0 for quit,
        // 99 for stayed.
        const int code = RunUserInterface();
        EXPECT_EQ(code, c.quitte ? 0 : 99);
        ASSERT_EQ(seam.questions.size(), 1u);
        EXPECT_EQ(seam.questions[0], "Unsaved changes|__Save|__Discard|__Cancel");
        EXPECT_TRUE(MemesBits(Vecteur(Trace()), modifie));
        // Only a completed save clears the mark; discarding quits with the changes still counted
        // as unsaved.
        EXPECT_EQ(ModifsNonEnregistrees(), !c.ecrit);
        if (c.ecrit) {
            std::vector<double> lu(NB_POINTS);
            ASSERT_EQ(LitArb(cible, lu.data()), ARB_OK);
            EXPECT_TRUE(MemesBits(lu, modifie));
        }
    }
}

TEST_F(Historique, QuitWithoutChangesKeepsThePlainConfirmation) {
    repIni = Chemin("zempra.ini");
    seam.reponse = VAL_GENERIC_POPUP_BTN2;   // "No"
    UserPressKeys(Panel[panneau::PRINC], "Ctrl+Q");
    QCoreApplication::processEvents();
    ASSERT_EQ(seam.questions.size(), 1u);
    // Compares the title alone, which is enough to tell this box from the one about unsaved
    // changes.
    EXPECT_EQ(seam.questions[0].substr(0, 5), "Quit|");
}

// A file opened beside unsaved changes goes to a document of its own: nothing asked, nothing lost.
TEST_F(Historique, OpenWithUnsavedChangesKeepsThemInTheirDocument) {
    const std::string arb = Chemin("w.arb");
    std::vector<double> fichier(NB_POINTS, 12.0);
    ASSERT_EQ(EcritArb(arb, fichier.data()), ARB_OK);
    Ed().Inverse();
    // Taken before the open, while this document is still the current one: it serves to tell the
    // two apart by address and to come back later.
    core::WaveformDocument& modifie = Document();
    const std::vector<double> points = Vecteur(Trace());
    seam.fichier = arb;
    UserSelectMenuItem(menu, barre::ITEM_OUVRIR);
    EXPECT_TRUE(seam.questions.empty());
    EXPECT_NE(&Document(), &modifie);
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), fichier));
    EXPECT_EQ(NbEtapes(), 1);   // the open is undoable too
    EXPECT_EQ(Titre(), "ZEMPRA version 2.0 - w.arb");

    // Switching documents changes what Trace(), NbEtapes() and the title refer to. The single step
    // found here is the inversion, not the open, as each document has its own history.
    workspace().choisitDocument(modifie);
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), points));
    EXPECT_EQ(NbEtapes(), 1);
    EXPECT_EQ(Titre(), "ZEMPRA version 2.0 - x.arb *");
}

TEST_F(Historique, StandardShortcutsOnTheMenuItems) {
    struct Cas {
        int item;
        std::vector<const char*> touches;
    } const cas[] = {
        {barre::ITEM_OUVRIR, {"Ctrl+O"}},       {barre::ITEM_ENREGISTRER, {"Ctrl+S"}},
        {barre::ITEM_IMPRIMER, {"Ctrl+P"}},     {barre::ITEM_QUITTER, {"Ctrl+Q"}},
        {barre::ITEM_ANNULER, {"Ctrl+Z"}},      {barre::ITEM_RETABLIR, {"Ctrl+Shift+Z", "Ctrl+Y"}},
        {barre::ITEM_SOMMAIRE, {"F1"}},         {barre::ITEM_ZOOM_AVANT, {"Ctrl++", "Ctrl+="}},
        {barre::ITEM_ZOOM_ARRIERE, {"Ctrl+-"}}, {barre::ITEM_ZOOM_TOUT, {"Ctrl+0"}},
    };
    const auto actions = GetPanelWidget(Panel[panneau::PRINC])->findChildren<QAction*>();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.item);
        // Stays null if no action carries the item's number, which the assertion below reports
        // before the pointer is used.
        QAction* a = nullptr;
        for (QAction* x : actions)
            if (x->property("itemId").toInt() == c.item) a = x;
        ASSERT_NE(a, nullptr);
        QList<QKeySequence> attendu;
        for (const char* t : c.touches) attendu.append(QKeySequence(QString::fromLatin1(t)));
        // Lists compare in order, so Ctrl+Shift+Z must come before Ctrl+Y for redo, and an extra
        // shortcut fails too.
        EXPECT_EQ(a->shortcuts(), attendu);
        EXPECT_TRUE(a->text().contains(QLatin1Char('&'))) << a->text().toStdString();   // mnemonic kept
    }
}

}   // namespace
