// The editor driven as a user drives it: menu items, graph mouse events, timer ticks, popups.
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/seam.h"
#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/historique.h"
#include "editor/selection.h"
#include "langue/catalogue.h"
#include "platform/analysis/analysis.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

// The presenter of the workspace's document, as the program makes it.
Editeur& Ed() { return editeurCourant(); }

// Installed once per suite by SetUpTestSuite and shared by all tests. SetUp empties its messages,
// so a check that they are empty speaks for the running test alone.
RecordingSeam seam;

// Uses the std::string overload of GetCtrlVal, so the length of the text needs no buffer size
// here.
std::string Texte(int panel, int control) {
    std::string s;
    GetCtrlVal(panel, control, &s);
    return s;
}

// Looks on the main panel alone; a control number of another panel would be read against the wrong
// window. v starts at 0, so an attribute that is not written counts as hidden.
bool Visible(int control) {
    int v = 0;
    GetCtrlAttribute(Panel[panneau::PRINC], control, ATTR_VISIBLE, &v);
    return v != 0;
}

// The cast is not checked at run time: the control must really be backed by a QCustomPlot.
QCustomPlot* Graphe() { return static_cast<QCustomPlot*>(GetCtrlWidget(Panel[panneau::PRINC], princ::GRAPHE)); }

// Values of the main (first) curve of the graph.
std::vector<double> CourbeAffichee() {
    // Keys are dropped and the values come out in key order, so y[i] is the value of point i as
    // long as the curve holds one entry per point from 0. That is what lets tests compare it with
    // Vecteur(Trace()).
    std::vector<double> y;
    auto d = Graphe()->graph(0)->data();
    for (auto it = d->constBegin(); it != d->constEnd(); ++it) y.push_back(it->value);
    return y;
}

// b must point to at least nbTab doubles. Copying into a vector makes EXPECT_EQ compare values
// instead of addresses, and gives a snapshot that later edits do not touch.
std::vector<double> Vecteur(const double* b) { return std::vector<double>(b, b + nbTab); }

// The fixture has the same name as the presenter class. From here on, the plain name inside this
// namespace means the fixture, which is why Ed() is declared above it. Panels, document and
// presenter outlive each test; SetUp and TearDown bring them back to a known state.
class Editeur : public ::testing::Test {
protected:
    // Runs once for the Editeur tests and once more for the Modeles tests, which inherit it. The
    // order counts: the interface comes first, then the language, then the panels, since the menu
    // bar handle and Attache() both come after the panels are loaded.
    static void SetUpTestSuite() {
        InitUserInterface(nullptr, nullptr);
        SetUiSeam(&seam);
        langue = 1;
        for (int n : {panneau::MATH, panneau::PRINC, panneau::TABLEAU, panneau::TABNEW})
            Panel[n] = LoadPanel(0, ZEMPRA_BIN_DIR "/zempra.uir", n);
        // Tests pass this handle to UserSelectMenuItem; it belongs to the main panel just loaded.
        menu = GetPanelMenuBar(Panel[panneau::PRINC]);
        Ed().Attache();
        // Hidden at start, as the program does: the drawing-mode controls (Quit takes Esc while shown).
        for (int c : {princ::SOURISX, princ::SOURISY, princ::OK, princ::QUITTER, princ::MSGMODIF, princ::MSGSEG})
            SetCtrlAttribute(Panel[panneau::PRINC], c, ATTR_VISIBLE, 0);
        // A fixed size bounds the pixel error of the mouse tests. With 16384 points across at most
        // 1280 pixels, one pixel covers about 13 points or more when the whole range is shown.
        SetPanelSize(Panel[panneau::PRINC], 800, 1280);
        DisplayPanel(Panel[panneau::PRINC]);
    }

    // Popups left by a failed test go first, then both buffers are zeroed. MinMax follows the
    // clearing because it refreshes the extrema read-outs from the buffer, and the messages are
    // emptied last so that nothing from this preparation is counted.
    void SetUp() override {
        // A fatal failure here makes the test body be skipped, so a panel that did not load gives
        // one clear failure.
        ASSERT_GT(Panel[panneau::PRINC], 0);
        while (GetPopupDepth() > 0) RemovePopup(0);
        // Trace() is the document and tabTemp the working copy that drawing and the point table
        // edit. Both are cleared, or a test could see the previous one's points.
        Clear1D(Trace(), nbTab);
        Clear1D(Ed().tabTemp, nbTab);
        // typeDessin is 0 for curve drawing, 1 for segment drawing and 2 outside both. start is 1
        // once a stroke or a segment has begun. Writing them here changes no menu or button;
        // TearDown takes care of those.
        Ed().typeDessin = 2;
        Ed().start = 0;
        MinMax(Trace());
        seam.messages.clear();
    }

    // A test may end inside a drawing mode, as the rubber band one does. Going out through Quit
    // lets the program restore its own controls and menus, which setting typeDessin to 2 would not
    // do for the next test.
    void TearDown() override {
        if (Ed().typeDessin != 2) UserClickCtrl(Panel[panneau::PRINC], princ::QUITTER);
    }
};

// Follows one drawing from menu to OK: the strokes go to tabTemp and the displayed curve, while
// the document keeps its old values until OK copies them.
TEST_F(Editeur, CurveDrawingFollowsTheMouseAndOkApplies) {
    NommeDocument("x.arb", "x.arb");
    UserSelectMenuItem(menu, 11);
    EXPECT_EQ(Ed().typeDessin, 0);
    // While drawing, these controls are shown and the Edit menu is dimmed, so no other edit can be
    // started from that menu. The same controls must be hidden again after OK.
    EXPECT_TRUE(Visible(3) && Visible(4) && Visible(19));
    int grise = 0;
    GetMenuBarAttribute(menu, barre::MENU_EDITION, ATTR_MENU_DIMMED, &grise);
    EXPECT_EQ(grise, 1);

    // The press only records the start of the stroke.
    UserGraphPress(Panel[panneau::PRINC], princ::GRAPHE, 100.0, 0.0, false);
    EXPECT_EQ(Ed().start, 1);
    // With no movement yet, the working copy still equals the document.
    EXPECT_EQ(Vecteur(Ed().tabTemp), Vecteur(Trace()));
    UserGraphDrag(Panel[panneau::PRINC], princ::GRAPHE, 103.0, 30.0);
    // The stroke from (100, 0) to (103, 30) is filled in at every point between, 10 per point: 101
    // gets 10, 102 gets 20, 103 gets 30. The slice covers points 99 to 104, so its ends also show
    // that the neighbours stay 0.
    EXPECT_EQ(std::vector<double>(Ed().tabTemp + 99, Ed().tabTemp + 105), (std::vector<double>{0, 0, 10, 20, 30, 0}));
    EXPECT_EQ(Texte(Panel[panneau::PRINC], princ::CURSX), "X = 103");
    EXPECT_EQ(Texte(Panel[panneau::PRINC], princ::CURSY), "Y = 30");
    UserGraphRelease(Panel[panneau::PRINC], princ::GRAPHE, 103.0, 30.0);

    // Toward lower point numbers, and beyond the axis: limited to point 0.
    UserGraphPress(Panel[panneau::PRINC], princ::GRAPHE, 203.0, 30.0, false);
    UserGraphDrag(Panel[panneau::PRINC], princ::GRAPHE, 200.0, 0.0);
    // The same ramp drawn from right to left gives the same values, so the filling must not depend
    // on the direction of the stroke.
    EXPECT_EQ(std::vector<double>(Ed().tabTemp + 199, Ed().tabTemp + 205), (std::vector<double>{0, 0, 10, 20, 30, 0}));
    // Both coordinates leave the range: x = -50 is brought to point 0 and y = 9000 to 8191, the
    // highest value.
    UserGraphDrag(Panel[panneau::PRINC], princ::GRAPHE, -50.0, 9000.0);
    EXPECT_EQ(Ed().tabTemp[0], 8191.0);
    UserGraphRelease(Panel[panneau::PRINC], princ::GRAPHE, -50.0, 9000.0);
    EXPECT_EQ(CourbeAffichee(), Vecteur(Ed().tabTemp));
    // Point 101 was drawn as 10 in the copy, yet the document still holds 0.
    EXPECT_EQ(Trace()[101], 0.0);

    // Taken before OK, so the document is compared with what was drawn even if leaving the mode
    // changes tabTemp.
    const std::vector<double> dessin = Vecteur(Ed().tabTemp);
    UserClickCtrl(Panel[panneau::PRINC], princ::OK);
    EXPECT_EQ(Vecteur(Trace()), dessin);
    EXPECT_EQ(CourbeAffichee(), dessin);
    EXPECT_EQ(Ed().typeDessin, 2);
    EXPECT_FALSE(Visible(3) || Visible(4) || Visible(19) || Visible(16));
    EXPECT_TRUE(Visible(7) && Visible(8));
    // grise still holds 1 from the first reading, so 0 here can only come from this call.
    GetMenuBarAttribute(menu, barre::MENU_EDITION, ATTR_MENU_DIMMED, &grise);
    EXPECT_EQ(grise, 0);
    int mode = -1;
    GetCursorAttribute(Panel[panneau::PRINC], princ::GRAPHE, 1, ATTR_CURSOR_MODE, &mode);
    // Out of the drawing modes the cursor snaps to points of the curve again; the read-out tests
    // depend on that.
    EXPECT_EQ(mode, VAL_SNAP_TO_POINT);
    char titre[256] = "";
    GetPanelAttribute(Panel[panneau::PRINC], ATTR_TITLE, titre);
    EXPECT_STREQ(titre, "ZEMPRA version 2.0 - x.arb *");   // the same file, unsaved changes
}

// Leaving a drawing mode, by OK, Quit or Esc: the document keeps its name; only OK changes it.
TEST_F(Editeur, LeavingDrawingKeepsTheFileNameAndEscQuits) {
    // A value under the coming stroke, so that a kept drawing is sure to differ from the document
    // before it.
    Trace()[300] = 42.0;
    MinMax(Trace());
    const std::vector<double> avant = Vecteur(Trace());
    const auto esc = [] { UserPressKeys(Panel[panneau::PRINC], "Esc"); };
    const auto quit = [] { UserClickCtrl(Panel[panneau::PRINC], princ::QUITTER); };
    const auto ok = [] { UserClickCtrl(Panel[panneau::PRINC], princ::OK); };
    // garde says whether this way out keeps the drawing. The one case that does is last and is
    // undone in the loop, so avant stays the right reference for each case.
    struct Cas {
        const char* nom;
        int item;
        std::function<void()> sortie;
        bool garde;
    } const cas[] = {
        {"curve, Quit", barre::ITEM_DESSIN, quit, false},
        {"curve, Esc", barre::ITEM_DESSIN, esc, false},
        {"segment, Esc", barre::ITEM_SEGMENT, esc, false},
        {"curve, OK", barre::ITEM_DESSIN, ok, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Naming the document again also clears the unsaved mark, so a star in the title comes
        // from this case. The history is emptied so that Annuler() below has just this OK to take
        // back.
        NommeDocument("x.arb", "x.arb");
        ViderHistorique();
        ASSERT_EQ(UserSelectMenuItem(menu, c.item), 0);
        ASSERT_NE(Ed().typeDessin, 2);
        // In curve mode this falls by 100 per point, so point 300 goes from 42 to 1000 - 10 * 100
        // = 0. In segment mode a single press starts nothing; a double click is needed.
        UserGraphPress(Panel[panneau::PRINC], princ::GRAPHE, 290.0, 1000.0, false);
        UserGraphDrag(Panel[panneau::PRINC], princ::GRAPHE, 310.0, -1000.0);
        UserGraphRelease(Panel[panneau::PRINC], princ::GRAPHE, 310.0, -1000.0);
        c.sortie();
        EXPECT_EQ(Ed().typeDessin, 2);
        EXPECT_FALSE(Visible(princ::QUITTER) || Visible(princ::OK));
        // One comparison serves both outcomes: the document must equal avant exactly when the
        // drawing was dropped.
        EXPECT_EQ(Vecteur(Trace()) == avant, !c.garde);
        char titre[256] = "";
        GetPanelAttribute(Panel[panneau::PRINC], ATTR_TITLE, titre);
        EXPECT_EQ(std::string(titre), std::string("ZEMPRA version 2.0 - x.arb") + (c.garde ? " *" : ""));
        // The OK must be a single undo step: one Annuler() brings back every point.
        if (c.garde) {
            Annuler();
            EXPECT_EQ(Vecteur(Trace()), avant);
        }
    }
    // Outside the drawing modes Esc keeps its item: no selection.
    Selectionne(10, 20);
    // The same key, now with typeDessin at 2, must reach the menu item that clears the selection
    // instead of Quit.
    esc();
    int a = 0, b = 0;
    EXPECT_FALSE(PorteeSelection(&a, &b));
}

// Cursor 1 and its read-out stay on their point's value, whatever changes it.
TEST_F(Editeur, CursorFollowsTheValueUnderIt) {
    const int p = Panel[panneau::PRINC];
    Trace()[2000] = 3118.0;   // a spike: the click snaps onto it
    MinMax(Trace());
    UserGraphPress(p, princ::GRAPHE, 2000.0, 3118.0, false);
    UserGraphRelease(p, princ::GRAPHE, 2000.0, 3118.0);
    // If the click had not snapped onto point 2000, the checks below would watch the wrong point,
    // so the test stops here.
    ASSERT_EQ(Ed().cursX, 2000);
    ASSERT_EQ(Texte(p, princ::CURSY), "Y = 3118");

    // The cases run in order on the same buffer, each starting from the value the last one left.
    // Undo in particular takes back the paste just before it, so it cannot be moved alone.
    struct Cas {
        const char* nom;
        std::function<void()> edit;
    } const cas[] = {
        {"Reverse", [] { UserSelectMenuItem(menu, barre::ITEM_INVERSE); }},
        {"Math OK",
         [] {
             // The panel must be open before its fields are set as a user would. The span covers
             // the whole buffer, so point 2000 becomes 1234 whatever it held.
             const int m = Panel[panneau::MATH];
             UserSelectMenuItem(menu, barre::ITEM_MATH);
             UserSetCtrlVal(m, math::FIRST, 0.0);
             UserSetCtrlVal(m, math::LAST, 16383.0);
             UserSetCtrlVal(m, math::FORME, 8.0);   // constant at the amplitude
             UserSetCtrlVal(m, math::AMP, 1234.0);
             UserSetCtrlVal(m, math::ACTION, 0.0);
             UserClickCtrl(m, math::OK);
         }},
        {"Paste",
         [] {
             SetClipboardText("-77\n-78\n");
             UserSelectMenuItem(menu, barre::ITEM_COLLER);
         }},
        {"Undo", [] { UserSelectMenuItem(menu, barre::ITEM_ANNULER); }},
        {"an edit by another layer (a file read, an import)",
         [] {
             // Writes the buffer directly between DebutModif and FinModif, then calls MinMax, with
             // no menu item or mouse event. The cursor has to follow such a change too.
             DebutModif(etape_import);
             Trace()[2000] = 555.0;
             FinModif();
             MinMax(Trace());
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const double avant = Trace()[2000];
        c.edit();
        while (GetPopupDepth() > 0) RemovePopup(0);
        const double v = Trace()[2000];
        // An edit that left the value alone would make the read-out checks pass without proving
        // anything.
        ASSERT_NE(v, avant);
        char attendu[64];
        // Rounded to a whole number as the read-out is: after Reverse, 3118 becomes -3118 and the
        // text must be "Y = -3118".
        std::snprintf(attendu, sizeof attendu, "Y = %.0f", v);
        EXPECT_EQ(Texte(p, princ::CURSY), attendu);
        EXPECT_EQ(Texte(p, princ::CURSX), "X = 2000");
        double cx = 0, cy = 0;
        GetGraphCursor(p, princ::GRAPHE, 1, &cx, &cy);
        EXPECT_EQ(cx, 2000.0);
        EXPECT_EQ(cy, v);   // the dashed lines cross on the curve
    }
}

// The counterpart of OK: the working copy is given up and the displayed curve is redrawn from the
// document.
TEST_F(Editeur, QuitDropsTheDrawing) {
    Trace()[300] = 42.0;
    MinMax(Trace());
    const std::vector<double> avant = Vecteur(Trace());
    UserSelectMenuItem(menu, 11);
    UserGraphPress(Panel[panneau::PRINC], princ::GRAPHE, 290.0, 1000.0, false);
    UserGraphDrag(Panel[panneau::PRINC], princ::GRAPHE, 310.0, -1000.0);
    UserGraphRelease(Panel[panneau::PRINC], princ::GRAPHE, 310.0, -1000.0);
    // Makes sure that something was drawn, or the equality after Quit would mean nothing.
    EXPECT_NE(Vecteur(Ed().tabTemp), avant);
    UserClickCtrl(Panel[panneau::PRINC], princ::QUITTER);
    EXPECT_EQ(Vecteur(Trace()), avant);
    EXPECT_EQ(CourbeAffichee(), avant);
    EXPECT_EQ(Ed().typeDessin, 2);
    // Only the main curve may remain; a leftover trace of the drawing would count as a second
    // plot.
    EXPECT_EQ(GetNumGraphPlots(Panel[panneau::PRINC], princ::GRAPHE), 1);
}

// A segment takes a double click for its start and a single click for its end. The value 77 at
// point 3000 lies outside it and must come through unchanged.
TEST_F(Editeur, SegmentBetweenDoubleClickAndClick) {
    // A spike at the end point: the end click snaps onto it.
    Trace()[1200] = 500.0;
    Trace()[3000] = 77.0;
    MinMax(Trace());
    UserSelectMenuItem(menu, 12);
    EXPECT_EQ(Ed().typeDessin, 1);
    EXPECT_TRUE(Visible(16) && Visible(19));
    EXPECT_FALSE(Visible(7) || Visible(8));

    // A double click arrives as a user makes it: press, release, then a second press marked as
    // double, and its release. The start is where the mouse was, (1000, -500), not the curve,
    // which is 0 there.
    UserGraphPress(Panel[panneau::PRINC], princ::GRAPHE, 1000.0, -500.0, false);
    UserGraphRelease(Panel[panneau::PRINC], princ::GRAPHE, 1000.0, -500.0);
    UserGraphPress(Panel[panneau::PRINC], princ::GRAPHE, 1000.0, -500.0, true);
    UserGraphRelease(Panel[panneau::PRINC], princ::GRAPHE, 1000.0, -500.0);
    EXPECT_EQ(Ed().start, 1);
    EXPECT_EQ(Ed().precX, 1000);
    EXPECT_EQ(Ed().precY, -500);
    // One point and 20 values off the spike: the click is drawn to (1200, 500), and start
    // returning to 0 shows the segment is complete.
    UserGraphPress(Panel[panneau::PRINC], princ::GRAPHE, 1201.0, 480.0, false);
    UserGraphRelease(Panel[panneau::PRINC], princ::GRAPHE, 1201.0, 480.0);
    EXPECT_EQ(Ed().start, 0);

    std::vector<double> attendu = Vecteur(Trace());
    // Rises by (500 + 500) / 200 = 5 per point with both ends included: -500 at 1000, 0 at 1100,
    // 500 at 1200. The values are whole, so an exact comparison holds.
    for (int i = 0; i <= 200; ++i) attendu[1000 + i] = -500.0 + 5.0 * i;
    EXPECT_EQ(Vecteur(Ed().tabTemp), attendu);
    EXPECT_EQ(CourbeAffichee(), attendu);
    UserClickCtrl(Panel[panneau::PRINC], princ::OK);
    EXPECT_EQ(Vecteur(Trace()), attendu);
    // The cursor stays at the end point and the read-out says so.
    double cx = 0, cy = 0;
    GetGraphCursor(Panel[panneau::PRINC], princ::GRAPHE, 1, &cx, &cy);
    EXPECT_EQ(cx, 1200.0);
    EXPECT_EQ(cy, 500.0);
    char lu[64] = "";
    GetCtrlVal(Panel[panneau::PRINC], princ::CURSX, lu);
    EXPECT_STREQ(lu, "X = 1200");
    GetCtrlVal(Panel[panneau::PRINC], princ::CURSY, lu);
    EXPECT_STREQ(lu, "Y = 500");
    // Starts at 1 so that the 0 must come from the control. The timer drives the rubber band and
    // has to stop when the drawing mode ends.
    int actif = 1;
    GetCtrlAttribute(Panel[panneau::PRINC], princ::TIMER, ATTR_ENABLED, &actif);
    EXPECT_EQ(actif, 0);
}

// Between the start and the end of a segment, each timer tick draws a line from the start to the
// mouse. The test moves the real pointer and ticks the timer by hand, so it waits for nothing.
TEST_F(Editeur, RubberBandFollowsTheMouseInsideThePlot) {
    UserSelectMenuItem(menu, 12);
    UserGraphPress(Panel[panneau::PRINC], princ::GRAPHE, 1000.0, -500.0, false);
    UserGraphPress(Panel[panneau::PRINC], princ::GRAPHE, 1000.0, -500.0, true);
    UserGraphRelease(Panel[panneau::PRINC], princ::GRAPHE, 1000.0, -500.0);

    QCustomPlot* g = Graphe();
    // Cutting to whole pixels moves the target slightly, so the checks below allow 30 points and
    // 60 values, at most a little over two pixels across and under three in height.
    const QPoint dedans(int(g->xAxis->coordToPixel(5000.0)), int(g->yAxis->coordToPixel(3000.0)));
    QCursor::setPos(g->mapToGlobal(dedans));
    UserTimerTick(Panel[panneau::PRINC], princ::TIMER);
    // segment holds the plot handle of the line; without a valid one the data cannot be read.
    ASSERT_GT(Ed().segment, 0);
    std::vector<double> x, y;
    int couleur = 0;
    ASSERT_EQ(GetPlotData(Panel[panneau::PRINC], princ::GRAPHE, Ed().segment, &x, &y, &couleur), 0);
    EXPECT_EQ(couleur, VAL_BLUE);
    // Two points: the fixed start, which must be exact, and the mouse, which is known to the
    // pixel.
    ASSERT_EQ(x.size(), 2u);
    EXPECT_EQ(x[0], 1000.0);
    EXPECT_EQ(y[0], -500.0);
    EXPECT_NEAR(x[1], 5000.0, 30.0);
    EXPECT_NEAR(y[1], 3000.0, 60.0);
    EXPECT_TRUE(Visible(17) && Visible(18));
    const std::string sx = Texte(Panel[panneau::PRINC], princ::SOURISX);
    // rfind with position 0 tests that the text begins with "X = ". It is fatal because std::stod
    // below would throw on a text without a number.
    ASSERT_EQ(sx.rfind("X = ", 0), 0u) << sx;
    EXPECT_NEAR(std::stod(sx.substr(4)), 5000.0, 30.0);

    // Above and to the left of the graph widget. The next tick must remove the line, leaving one
    // plot, and hide the two controls shown beside it.
    QCursor::setPos(g->mapToGlobal(QPoint(-20, -20)));
    UserTimerTick(Panel[panneau::PRINC], princ::TIMER);
    EXPECT_EQ(GetNumGraphPlots(Panel[panneau::PRINC], princ::GRAPHE), 1);
    EXPECT_FALSE(Visible(17) || Visible(18));
}

TEST_F(Editeur, ReadoutsOnReleaseAndExtrema) {
    // These zeros come from the MinMax in SetUp, run on the cleared buffer.
    EXPECT_EQ(Texte(Panel[panneau::PRINC], princ::MAXY), "Y = 0");
    EXPECT_EQ(Texte(Panel[panneau::PRINC], princ::MINY), "Y = 0");
    // Rounding is for display alone: 4999.6 reads as 5000 and -12.4 as -12, while the buffer keeps
    // its fraction, as the last check of this group shows.
    Trace()[120] = 4999.6;
    Trace()[9000] = -12.4;
    MinMax(Trace());
    EXPECT_EQ(Texte(Panel[panneau::PRINC], princ::MAXX), "X = 120");
    EXPECT_EQ(Texte(Panel[panneau::PRINC], princ::MAXY), "Y = 5000");
    EXPECT_EQ(Texte(Panel[panneau::PRINC], princ::MINX), "X = 9000");
    EXPECT_EQ(Texte(Panel[panneau::PRINC], princ::MINY), "Y = -12");
    EXPECT_EQ(Trace()[120], 4999.6);

    // A marker text that no point used here would give, so it shows whether the read-out was
    // rewritten.
    SetCtrlVal(Panel[panneau::PRINC], princ::CURSX, "X = 1");
    UserGraphPress(Panel[panneau::PRINC], princ::GRAPHE, 121.0, 4900.0, false);
    UserGraphDrag(Panel[panneau::PRINC], princ::GRAPHE, 119.0, 4990.0);
    EXPECT_NE(Texte(Panel[panneau::PRINC], princ::CURSX), "X = 120");   // moving does not update
    // The release updates the read-out: (119, 4990) snaps to the peak at 120, whose value 4999.6
    // is shown as 5000.
    UserGraphRelease(Panel[panneau::PRINC], princ::GRAPHE, 119.0, 4990.0);
    EXPECT_EQ(Texte(Panel[panneau::PRINC], princ::CURSX), "X = 120");
    EXPECT_EQ(Texte(Panel[panneau::PRINC], princ::CURSY), "Y = 5000");

    // A free cursor (segment mode, nothing pending) is attached to no point: no change.
    UserSelectMenuItem(menu, 12);
    SetCtrlVal(Panel[panneau::PRINC], princ::CURSX, "X = 1");
    UserGraphPress(Panel[panneau::PRINC], princ::GRAPHE, 5000.0, 100.0, false);
    UserGraphRelease(Panel[panneau::PRINC], princ::GRAPHE, 5000.0, 100.0);
    EXPECT_EQ(Texte(Panel[panneau::PRINC], princ::CURSX), "X = 1");
}

// Reverse changes the sign and limits the result to the range. -8192 would give 8192, so it
// becomes 8191, and the second reverse gives -8191: the lowest value does not come back, while
// 1000 does.
TEST_F(Editeur, ReverseTwice) {
    Trace()[0] = 1000.0;
    Trace()[1] = -8192.0;
    UserSelectMenuItem(menu, 14);
    EXPECT_EQ(Trace()[0], -1000.0);
    EXPECT_EQ(Trace()[1], 8191.0);
    EXPECT_EQ(CourbeAffichee()[1], 8191.0);
    UserSelectMenuItem(menu, 14);
    EXPECT_EQ(Trace()[0], 1000.0);
    EXPECT_EQ(Trace()[1], -8191.0);
}

// ---------------------------------------------------------------- models

class Modeles : public Editeur {
protected:
    // Fills the fields as the program would, not as a user, so a preview follows only when the
    // panel is opened or a field is then changed with UserSetCtrlVal. The panel keeps its settings
    // between tests, so all eight are written each time. Action 0 replaces the points and 3
    // multiplies them.
    void Regle(int forme, int first, int last, int amp, int offset, int periodes, int action, int echelle) {
        const int p = Panel[panneau::MATH];
        SetCtrlVal(p, 4, forme);
        SetCtrlVal(p, 5, first);
        SetCtrlVal(p, 6, last);
        SetCtrlVal(p, 7, amp);
        SetCtrlVal(p, 8, offset);
        SetCtrlVal(p, 9, periodes);
        SetCtrlVal(p, 10, action);
        SetCtrlVal(p, 11, echelle);
    }
};

TEST_F(Modeles, PreviewInMagentaThenOkWritesOnlyTheSpan) {
    // 16384 points from -8192 to 8191 make a step of exactly 1, so point i holds i - 8192 and
    // every point has its own value.
    Ramp(nbTab, -8192.0, 8191.0, Trace());
    MinMax(Trace());
    const std::vector<double> avant = Vecteur(Trace());
    Regle(0, 0, 99, 1000, 0, 1, 0, 0);
    UserSelectMenuItem(menu, 13);
    EXPECT_EQ(GetTopPopup(), Panel[panneau::MATH]);
    // Opening the panel is enough to draw the preview; plotmath is its plot handle and 0 means
    // there is none.
    ASSERT_GT(Ed().plotmath, 0);
    std::vector<double> x, y;
    int couleur = 0;
    GetPlotData(Panel[panneau::PRINC], princ::GRAPHE, Ed().plotmath, &x, &y, &couleur);
    EXPECT_EQ(couleur, VAL_MAGENTA);
    ASSERT_EQ(y.size(), 100u);
    // One period is spread over the 100 points of the span, so the peak is a quarter of the way,
    // at index 25. Spreading it over 99 steps would miss 1000 by more than this tolerance.
    EXPECT_NEAR(y[25], 1000.0, 1e-9);

    // Multiply by a level of 2 over 8000..8399.
    Regle(8, 8000, 8399, 2, 0, 1, 3, 0);
    UserSetCtrlVal(Panel[panneau::MATH], math::FORME, 8.0);
    // The curve and one preview: the earlier preview is replaced, not added to.
    EXPECT_EQ(GetNumGraphPlots(Panel[panneau::PRINC], princ::GRAPHE), 2);
    GetPlotData(Panel[panneau::PRINC], princ::GRAPHE, Ed().plotmath, &x, &y, &couleur);
    ASSERT_EQ(x.size(), 400u);
    EXPECT_EQ(x[0], 8000.0);
    // Point 8000 holds -192, so the preview starts at -384. It shows the result of the action on
    // the document, not the bare model.
    EXPECT_EQ(y[0], 2 * avant[8000]);
    UserClickCtrl(Panel[panneau::MATH], math::OK);
    EXPECT_EQ(GetPopupDepth(), 0);
    EXPECT_EQ(GetNumGraphPlots(Panel[panneau::PRINC], princ::GRAPHE), 1);
    // Walks the whole buffer, so one point written outside 8000..8399 would be caught. Inside, the
    // values run from -384 to 414.
    for (int i = 0; i < nbTab; ++i) {
        const double attendu = i >= 8000 && i <= 8399 ? std::min(2 * avant[i], 8191.0) : avant[i];
        ASSERT_EQ(Trace()[i], attendu) << "point " << i;
    }
}

// First after Last is refused at the fields: both marked with the reason, nothing previewed, OK
// dimmed; never a message box, not even on opening the panel with such settings.
TEST_F(Modeles, LastBeforeFirstIsMarkedAtTheFieldsAndNothingIsPreviewed) {
    const int m = Panel[panneau::MATH];
    auto fond = [&](int c) {
        int v = 0;
        GetCtrlAttribute(m, c, ATTR_TEXT_BGCOLOR, &v);
        return v;
    };
    auto bulle = [&](int c) {
        char t[1024] = "";
        GetCtrlAttribute(m, c, ATTR_TOOLTIP_TEXT, t);
        return std::string(t);
    };
    auto grise = [&] {
        int d = 0;
        GetCtrlAttribute(m, math::OK, ATTR_DIMMED, &d);
        return d;
    };
    // The colour of an unmarked field, read before anything is refused. The amplitude is never at
    // fault in this test.
    const int normal = fond(math::AMP);
    Trace()[5] = 321.0;
    Regle(0, 0, 99, 1000, 0, 1, 1, 0);
    UserSelectMenuItem(menu, 13);
    // 0 to 10 is a valid span, so a preview exists. The next change, First = 50, must then take it
    // away and reset its handle.
    UserSetCtrlVal(m, math::LAST, 10.0);
    EXPECT_GT(Ed().plotmath, 0);
    UserSetCtrlVal(m, math::FIRST, 50.0);
    // Either field could be the wrong one, so both carry the mark and the reason.
    for (int c : {math::FIRST, math::LAST}) {
        EXPECT_NE(fond(c), normal) << c;
        EXPECT_EQ(bulle(c), "First point greater than last point") << c;
    }
    EXPECT_EQ(Texte(m, math::ETAT), "First point greater than last point");
    EXPECT_EQ(grise(), 1);
    EXPECT_EQ(Ed().plotmath, 0);
    EXPECT_EQ(GetNumGraphPlots(Panel[panneau::PRINC], princ::GRAPHE), 1);
    UserSetCtrlVal(m, math::AMP, 2000.0);   // still refused at each change, still no preview
    EXPECT_EQ(GetNumGraphPlots(Panel[panneau::PRINC], princ::GRAPHE), 1);
    // OK (or Enter, which reaches the handler without the button) applies nothing.
    EXPECT_LT(UserClickCtrl(m, math::OK), 0);
    // Calls the handler directly, past the dimmed button, so the handler must refuse the span by
    // itself. The panel stays open and point 5 keeps its 321.
    TraitMath(m, math::OK, EVENT_COMMIT, &Ed(), 0, 0);
    EXPECT_EQ(GetTopPopup(), m);
    EXPECT_EQ(Trace()[5], 321.0);

    // Closed and opened again with the span still wrong: marked at once, no message before or after.
    UserClickCtrl(m, math::QUITTER);
    UserSelectMenuItem(menu, 13);
    EXPECT_EQ(GetTopPopup(), m);
    EXPECT_NE(fond(math::FIRST), normal);
    EXPECT_EQ(grise(), 1);
    EXPECT_TRUE(seam.messages.empty());

    // Correcting First alone makes the span 0 to 10 again and must clear the marks on both fields,
    // bring OK back and draw the preview.
    UserSetCtrlVal(m, math::FIRST, 0.0);
    for (int c : {math::FIRST, math::LAST}) {
        EXPECT_EQ(fond(c), normal) << c;
        EXPECT_EQ(bulle(c), "") << c;
    }
    EXPECT_EQ(Texte(m, math::ETAT), "");
    EXPECT_EQ(grise(), 0);
    EXPECT_GT(Ed().plotmath, 0);
    UserSetCtrlVal(m, math::NBPER, 500.0);   // more periods than points: limited to the span
    int periodes = 0;
    GetCtrlVal(m, math::NBPER, &periodes);
    // Points 0 to 10 are 11 points, so 500 periods are brought down to 11, and the field shows the
    // limited number.
    EXPECT_EQ(periodes, 11);
    UserClickCtrl(m, math::QUITTER);
    // Quit writes nothing, in spite of all the previews drawn over points 5 and 6.
    EXPECT_EQ(Trace()[5], 321.0);
    EXPECT_EQ(Trace()[6], 0.0);
    EXPECT_EQ(GetNumGraphPlots(Panel[panneau::PRINC], princ::GRAPHE), 1);
    EXPECT_EQ(CourbeAffichee(), Vecteur(Trace()));
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(Modeles, SpanBeyondTheBufferIsLimitedToIt) {
    // The field would otherwise stop at its own maximum. Raising it lets a last point beyond the
    // buffer reach the code that limits the span.
    SetCtrlAttribute(Panel[panneau::MATH], math::LAST, ATTR_MAX_VALUE, 20000.0);
    Regle(8, 16380, 20000, 1000, 0, 1, 0, 0);
    UserSelectMenuItem(menu, 13);
    std::vector<double> x, y;
    int couleur = 0;
    ASSERT_EQ(GetPlotData(Panel[panneau::PRINC], princ::GRAPHE, Ed().plotmath, &x, &y, &couleur), 0);
    // From 16380 to 20000, just the four points up to 16383 remain. The checks after OK look at
    // the last point and at 16379, just before the span.
    EXPECT_EQ(x, (std::vector<double>{16380, 16381, 16382, 16383}));
    UserClickCtrl(Panel[panneau::MATH], math::OK);
    EXPECT_EQ(Trace()[16383], 1000.0);
    EXPECT_EQ(Trace()[16379], 0.0);
    // The panel is shared with the other tests, so its value and limit are put back, the value
    // first so that it fits the restored limit.
    SetCtrlVal(Panel[panneau::MATH], math::LAST, 16383);
    SetCtrlAttribute(Panel[panneau::MATH], math::LAST, ATTR_MAX_VALUE, 16383.0);
}

// ---------------------------------------------------------------- point table

TEST_F(Editeur, PointTableEditsTheCopyUntilOk) {
    // Three values to follow: the lowest one, a negative one for the layout of the list, and a
    // fractional one for the rounding.
    Trace()[5] = -8192.0;
    Trace()[7] = -120.0;
    Trace()[9] = 12.4;
    MinMax(Trace());
    UserSelectMenuItem(menu, 15);
    ASSERT_EQ(GetTopPopup(), Panel[panneau::TABLEAU]);
    int lignes = 0;
    GetNumListItems(Panel[panneau::TABLEAU], tableau::LISTE, &lignes);
    // One row per point, row i being point i, which is why rows can be chosen by point number
    // below. Point number and value each take five places, as in "    7 :  -120".
    ASSERT_EQ(lignes, 16384);
    char ligne[256] = "";
    GetLabelFromIndex(Panel[panneau::TABLEAU], tableau::LISTE, 7, ligne);
    EXPECT_STREQ(ligne, "    7 :  -120");
    GetLabelFromIndex(Panel[panneau::TABLEAU], tableau::LISTE, 16383, ligne);
    EXPECT_STREQ(ligne, "16383 :     0");

    // Choosing the row alone opens nothing; the click opens the value popup on top of the table,
    // with the value of that point.
    SetCtrlIndex(Panel[panneau::TABLEAU], tableau::LISTE, 5);
    UserClickCtrl(Panel[panneau::TABLEAU], tableau::LISTE);
    ASSERT_EQ(GetTopPopup(), Panel[panneau::TABNEW]);
    int v = 0;
    GetCtrlVal(Panel[panneau::TABNEW], tabnew::VAL, &v);
    EXPECT_EQ(v, -8192);
    UserSetCtrlVal(Panel[panneau::TABNEW], tabnew::VAL, 100.0);
    UserClickCtrl(Panel[panneau::TABNEW], tabnew::OK);
    EXPECT_EQ(GetTopPopup(), Panel[panneau::TABLEAU]);
    GetLabelFromIndex(Panel[panneau::TABLEAU], tableau::LISTE, 5, ligne);
    EXPECT_STREQ(ligne, "    5 :   100");
    // OK in the small popup goes no further than the copy and the row. The document and the curve
    // wait for the OK of the table.
    EXPECT_EQ(Ed().tabTemp[5], 100.0);
    EXPECT_EQ(Trace()[5], -8192.0);
    EXPECT_EQ(CourbeAffichee()[5], -8192.0);

    // A fractional value is shown and proposed rounded; confirming stores the whole number.
    // The value has the keyboard focus again, although OK had it last.
    GetCtrlWidget(Panel[panneau::TABNEW], tabnew::OK)->setFocus();
    SetCtrlIndex(Panel[panneau::TABLEAU], tableau::LISTE, 9);
    UserClickCtrl(Panel[panneau::TABLEAU], tableau::LISTE);
    QWidget* valeur = GetCtrlWidget(Panel[panneau::TABNEW], tabnew::VAL);
    // focusWidget() gives the child that last took the focus in that window, so the check holds
    // even when the window is not the active one. The selected text means that typing replaces the
    // value.
    EXPECT_EQ(valeur->window()->focusWidget(), valeur);
    EXPECT_EQ(valeur->findChild<QLineEdit*>()->selectedText(), "12");
    GetCtrlVal(Panel[panneau::TABNEW], tabnew::VAL, &v);
    EXPECT_EQ(v, 12);
    // Confirming without a change still writes the proposed 12, so 12.4 loses its fraction.
    UserClickCtrl(Panel[panneau::TABNEW], tabnew::OK);
    UserClickCtrl(Panel[panneau::TABLEAU], tableau::OK);
    EXPECT_EQ(GetPopupDepth(), 0);
    EXPECT_EQ(Trace()[5], 100.0);
    EXPECT_EQ(Trace()[9], 12.0);
    EXPECT_EQ(CourbeAffichee()[5], 100.0);
}

// The inner OK has put 55 in the copy; Quit on the table must keep it from the document. Opening
// again fills the list from the document, so the row shows 0.
TEST_F(Editeur, PointTableQuitDiscardsEdits) {
    UserSelectMenuItem(menu, 15);
    SetCtrlIndex(Panel[panneau::TABLEAU], tableau::LISTE, 3);
    UserClickCtrl(Panel[panneau::TABLEAU], tableau::LISTE);
    UserSetCtrlVal(Panel[panneau::TABNEW], tabnew::VAL, 55.0);
    UserClickCtrl(Panel[panneau::TABNEW], tabnew::OK);
    UserClickCtrl(Panel[panneau::TABLEAU], tableau::QUITTER);
    EXPECT_EQ(GetPopupDepth(), 0);
    EXPECT_EQ(Trace()[3], 0.0);
    UserSelectMenuItem(menu, 15);
    char ligne[256] = "";
    GetLabelFromIndex(Panel[panneau::TABLEAU], tableau::LISTE, 3, ligne);
    EXPECT_STREQ(ligne, "    3 :     0");
    UserClickCtrl(Panel[panneau::TABLEAU], tableau::QUITTER);
}

// The popups answer the keyboard and the title bar like any dialog: Enter presses OK, Esc and the
// window's close button do what Quit does.
TEST_F(Editeur, PointTableDialogsTakeEnterEscapeAndClose) {
    // Sends the key straight to the widget and returns once it is handled, so neither an active
    // window nor an event loop is needed.
    auto touche = [](QWidget* w, int k) {
        QKeyEvent ev(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &ev);
    };
    const int tab = Panel[panneau::TABLEAU], nouv = Panel[panneau::TABNEW];
    UserSelectMenuItem(menu, 15);
    SetCtrlIndex(tab, tableau::LISTE, 3);
    UserClickCtrl(tab, tableau::LISTE);
    ASSERT_EQ(GetTopPopup(), nouv);
    QWidget* valeur = GetCtrlWidget(nouv, tabnew::VAL);
    // Text as typed and not yet confirmed: Enter has to take it over before it acts as OK, or the
    // old value would be stored.
    valeur->findChild<QLineEdit*>()->setText("77");
    touche(valeur, Qt::Key_Return);
    EXPECT_EQ(GetTopPopup(), tab);
    EXPECT_EQ(Ed().tabTemp[3], 77.0);

    struct {
        const char* comment;
        std::function<void()> ferme;
    } const cas[] = {
        {"Esc", [&] { touche(GetCtrlWidget(nouv, tabnew::VAL), Qt::Key_Escape); }},
        {"close button", [&] { GetPanelWidget(nouv)->window()->close(); }},
    };
    // Each case opens point 4 with 55 typed but not confirmed. Closing must return to the table,
    // not further, and leave the copy at 0.
    for (const auto& c : cas) {
        SetCtrlIndex(tab, tableau::LISTE, 4);
        UserClickCtrl(tab, tableau::LISTE);
        ASSERT_EQ(GetTopPopup(), nouv) << c.comment;
        GetCtrlWidget(nouv, tabnew::VAL)->findChild<QLineEdit*>()->setText("55");
        c.ferme();
        EXPECT_EQ(GetTopPopup(), tab) << c.comment;
        EXPECT_EQ(Ed().tabTemp[4], 0.0) << c.comment;
    }
    // Esc on the table itself discards the edits as Quit does.
    touche(GetCtrlWidget(tab, tableau::LISTE), Qt::Key_Escape);
    // The 77 accepted into the copy by Enter is dropped with the table, so point 3 of the document
    // is still 0.
    EXPECT_EQ(GetPopupDepth(), 0);
    EXPECT_EQ(Trace()[3], 0.0);
}

// The x and y ranges shown.
std::vector<double> Vue() {
    // The order is x low, x high, y low, y high, as the view tests index it. The scaling mode is
    // read because the call asks for it, and is not used.
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    int mode = 0;
    GetAxisScalingMode(Panel[panneau::PRINC], princ::GRAPHE, VAL_XAXIS, &mode, &x0, &x1);
    GetAxisScalingMode(Panel[panneau::PRINC], princ::GRAPHE, VAL_LEFT_YAXIS, &mode, &y0, &y1);
    return {x0, x1, y0, y1};
}

// A real mouse event at the whole pixel under graph coordinates (x, y).
void Souris(QEvent::Type type, Qt::MouseButton bouton, double x, double y) {
    // Unlike the UserGraph functions, which take graph coordinates, this goes through the widget's
    // own pixel handling. It converts with the axes as they are now, so the same x lands on
    // another pixel after a zoom.
    QCustomPlot* g = Graphe();
    const QPointF px(std::round(g->xAxis->coordToPixel(x)), std::round(g->yAxis->coordToPixel(y)));
    // As Qt reports it, a button being released is no longer among those held.
    const Qt::MouseButtons tenus = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(bouton);
    QMouseEvent e(type, px, g->mapToGlobal(px), bouton, tenus, Qt::NoModifier);
    QApplication::sendEvent(g, &e);
}

TEST_F(Editeur, WheelZoomsAroundTheMouseAndDrawingLandsOnThePointsUnderIt) {
    const int p = Panel[panneau::PRINC];
    const std::vector<double> entier = {0, 16383, -8192, 8191};
    // SetUp does not reset the view, so this also requires that the earlier tests left it whole;
    // this one ends by restoring it.
    ASSERT_EQ(Vue(), entier);
    const double avant = Graphe()->xAxis->coordToPixel(1000.0);
    // Without Ctrl the wheel zooms the points alone: 20 notches leave under 200 points in view,
    // the one under the mouse stays on its pixel, and the value range is unchanged.
    UserGraphWheel(p, princ::GRAPHE, 1000.0, 0.0, 20, 0);
    std::vector<double> v = Vue();
    EXPECT_LT(v[1] - v[0], 200.0);
    EXPECT_NEAR(Graphe()->xAxis->coordToPixel(1000.0), avant, 0.5);   // the point under the mouse stays
    EXPECT_EQ(v[2], -8192.0);
    UserGraphWheel(p, princ::GRAPHE, 1000.0, 500.0, 10, 1);   // Ctrl: values
    v = Vue();
    EXPECT_LT(v[3] - v[2], 2000.0);
    EXPECT_LE(v[2], 500.0);
    EXPECT_GE(v[3], 500.0);

    // Drawn with the real mouse on whole pixels: each lands on the point drawn there.
    UserSelectMenuItem(menu, barre::ITEM_DESSIN);
    // With so few points across the plot, each one is several pixels wide, so rounding to a pixel
    // still picks the right point. The stroke is flat from 1010 to 1011, then climbs to 600 at
    // 1020.
    Souris(QEvent::MouseButtonPress, Qt::LeftButton, 1010, 100);
    Souris(QEvent::MouseMove, Qt::LeftButton, 1011, 100);
    Souris(QEvent::MouseMove, Qt::LeftButton, 1020, 600);
    Souris(QEvent::MouseButtonRelease, Qt::LeftButton, 1020, 600);
    UserClickCtrl(p, princ::OK);
    // Values to the pixel (a few values each at this zoom), points exactly.
    const double parPixel = (v[3] - v[2]) / Graphe()->axisRect()->height();
    EXPECT_EQ(Trace()[1009], 0.0);
    EXPECT_NEAR(Trace()[1010], 100.0, parPixel + 1);
    EXPECT_NEAR(Trace()[1011], 100.0, parPixel + 1);
    EXPECT_NEAR(Trace()[1020], 600.0, parPixel + 1);
    EXPECT_EQ(Trace()[1021], 0.0);
    EXPECT_EQ(Vue(), v);   // redrawing keeps the view

    // The middle button pans, never past the whole range; out and fit come back.
    Souris(QEvent::MouseButtonPress, Qt::MiddleButton, 1000, 0);
    Souris(QEvent::MouseMove, Qt::MiddleButton, 900, 0);
    Souris(QEvent::MouseButtonRelease, Qt::MiddleButton, 900, 0);
    const std::vector<double> w = Vue();
    // Dragging the curve 100 points to the left brings in higher points, so the range moves up by
    // 100.
    EXPECT_NEAR(w[0] - v[0], 100.0, 1.0);
    // Far more notches out than were made in, so the view must stop at the whole range instead of
    // passing it.
    UserGraphWheel(p, princ::GRAPHE, 1100.0, 0.0, -40, 0);
    EXPECT_EQ(Vue()[0], 0.0);
    EXPECT_EQ(Vue()[1], 16383.0);
    // A region drawn with the right button.
    UserSelectMenuItem(menu, barre::ITEM_ZOOM_TOUT);
    Souris(QEvent::MouseButtonPress, Qt::RightButton, 4000, 2000);
    Souris(QEvent::MouseMove, Qt::RightButton, 6000, -1000);
    Souris(QEvent::MouseButtonRelease, Qt::RightButton, 6000, -1000);
    const std::vector<double> region = Vue();
    // One pixel of tolerance in the whole view. Both axes span 16383: the points from 0 to 16383
    // and the values from -8192 to 8191.
    const double pixelX = 16383.0 / Graphe()->axisRect()->width(), pixelY = 16383.0 / Graphe()->axisRect()->height();
    EXPECT_NEAR(region[0], 4000, pixelX);
    EXPECT_NEAR(region[1], 6000, pixelX);
    // The drag went downwards, from 2000 to -1000, yet the range must come out with its low end
    // first.
    EXPECT_NEAR(region[2], -1000, pixelY);
    EXPECT_NEAR(region[3], 2000, pixelY);
    UserSelectMenuItem(menu, barre::ITEM_ZOOM_TOUT);
    UserSelectMenuItem(menu, barre::ITEM_ZOOM_AVANT);
    // One zoom step from the menu halves the points in view, from 16383 to 8191.5.
    EXPECT_NEAR(Vue()[1] - Vue()[0], 16383.0 / 2, 1e-6);
    UserSelectMenuItem(menu, barre::ITEM_ZOOM_TOUT);
    EXPECT_EQ(Vue(), entier);
}

}   // namespace
