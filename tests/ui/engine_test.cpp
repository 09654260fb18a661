// The run-time engine: event order, values, graph cursor, popups, menus, toolbar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "common/seam.h"
#include "platform/toolbar/toolbar.h"
#include "platform/ui/userint.h"

namespace {

// Drives the user interface engine from both sides: program calls such as SetCtrlVal change loaded
// panels, while the User functions and Qt events stand in for the person at the screen. The
// fixture callbacks are registered by name before a panel is loaded, because layouts refer to them
// by name. They append what they receive to the global events and menuEvents lists, whose order
// and content the tests check. SetUp empties both lists once the first panel is loaded, and tests
// empty them again before a step they want to see alone. Questions and messages end up in a
// recording seam.
struct Ev {
    int panel, control, event, d1, d2;
    void* data = nullptr;
};
std::vector<Ev> events;
// Each pair is the menu item, then the panel.
std::vector<std::pair<int, int>> menuEvents;
// Holds the data of the latest menu call. SetUp does not reset it, so compare it after a selection
// made in the same test.
void* menuData = nullptr;

int FixtureCtrl(int panel, int control, int event, void* data, int d1, int d2) {
    events.push_back({panel, control, event, d1, d2, data});
    return 0;
}
int FixturePanel(int panel, int event, void* data, int d1, int d2) {
    // Panel events are stored with control 0, which is how the tests tell them from control
    // events.
    events.push_back({panel, 0, event, d1, d2, data});
    return 0;
}
void FixtureMenu(int, int item, void* data, int panel) {
    menuEvents.push_back({item, panel});
    menuData = data;
}

class Engine : public ::testing::Test {
protected:
    // ZEMPRA_SOURCE_DIR has to be a string literal, since it is joined to the path at compile
    // time. The number given to LoadPanel picks the layout in this folder: 1 stands for p01.ui.
    static constexpr const char* dir = ZEMPRA_SOURCE_DIR "/tests/ui/panels";
    // Runs once, ahead of the first SetUp. The names must match the callback strings written in
    // the layouts.
    static void SetUpTestSuite() {
        RegisterCtrlCallback("FixtureCtrl", FixtureCtrl);
        RegisterPanelCallback("FixturePanel", FixturePanel);
        RegisterMenuCallback("FixtureMenu", FixtureMenu);
    }
    void SetUp() override {
        InitUserInterface(nullptr, nullptr);
        SetUiSeam(&seam);
        p1 = LoadPanel(0, dir, 1);
        ASSERT_GT(p1, 0);
        // Emptied after loading, so that neither an earlier test nor the loading itself adds to
        // the counts.
        events.clear();
        menuEvents.clear();
    }
    void TearDown() override {
        // A test that stops at a failed assertion can leave a popup installed, so popups go before
        // their panels are discarded.
        RemovePopup(1);
        DiscardPanel(p1);
        // p2 stays 0 unless a test loads a second panel. A test that discards it itself must set
        // it back to 0, or it would be discarded twice.
        if (p2 > 0) DiscardPanel(p2);
        // The seam is a member of the fixture and dies with it, so the engine must let go of the
        // pointer here.
        SetUiSeam(nullptr);
    }
    RecordingSeam seam;
    int p1 = 0, p2 = 0;
};

TEST_F(Engine, UserChangeDeliversValueChangedThenCommitAndProgramSetsNothing) {
    ASSERT_EQ(UserSetCtrlVal(p1, 2, 3.25), 0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, EVENT_VAL_CHANGED);
    EXPECT_EQ(events[1].event, EVENT_COMMIT);
    EXPECT_EQ(events[1].control, 2);
    events.clear();
    // Three kinds of value, a double, an integer and a text, all set by the program: none may
    // reach a callback.
    SetCtrlVal(p1, 2, 4.0);
    SetCtrlVal(p1, 3, 5);
    SetCtrlVal(p1, 8, "X = 3");
    EXPECT_TRUE(events.empty());
}

// A handler receives the object its panel, control or menu item was given, none by default.
TEST_F(Engine, CallbacksReceiveTheDataTheirOwnerWasGiven) {
    // These variables serve as distinct addresses; their values are not read.
    int panelObject = 0, ctrlObject = 0, menuObject = 0;
    UserSetCtrlVal(p1, 2, 1.0);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().data, nullptr);

    ASSERT_EQ(SetCtrlCallbackData(p1, 2, &ctrlObject), 0);
    ASSERT_EQ(SetPanelCallbackData(p1, &panelObject), 0);
    events.clear();
    UserSetCtrlVal(p1, 2, 2.0);
    ASSERT_FALSE(events.empty());
    // A control number other than 0 means the event came through the control's callback and must
    // carry its object; 0 means the panel's.
    for (const Ev& e : events) EXPECT_EQ(e.data, e.control ? &ctrlObject : static_cast<void*>(&panelObject));
    void* got = nullptr;
    GetCtrlCallbackData(p1, 2, &got);
    EXPECT_EQ(got, &ctrlObject);
    GetPanelCallbackData(p1, &got);
    EXPECT_EQ(got, &panelObject);
    // An unknown control or panel is answered with a negative code.
    EXPECT_LT(SetCtrlCallbackData(p1, 9999, &ctrlObject), 0);
    EXPECT_LT(SetPanelCallbackData(-1, &panelObject), 0);

    p2 = LoadPanel(0, dir, 2);
    int mb = GetPanelMenuBar(p2);
    ASSERT_EQ(SetMenuItemCallbackData(mb, 35, &menuObject), 0);
    UserSelectMenuItem(mb, 35);
    EXPECT_EQ(menuData, &menuObject);

    // Given by handler: every control or item of that callback, the others left alone.
    int handlerObject = 0;
    // The result is the number of controls changed. Eight controls of this layout name
    // FixtureCtrl, so adding or removing one there changes the figure.
    EXPECT_EQ(SetCtrlsCallbackData(p1, FixtureCtrl, &handlerObject), 8);
    // A null callback matches nothing; it does not stand for the controls that have no callback.
    EXPECT_EQ(SetCtrlsCallbackData(p1, nullptr, &panelObject), 0);
    GetCtrlCallbackData(p1, 2, &got);
    EXPECT_EQ(got, &handlerObject);
    // The panel keeps its own object, as setting by control callback does not touch panel data.
    GetPanelCallbackData(p1, &got);
    EXPECT_EQ(got, &panelObject);
    EXPECT_GT(SetMenuItemsCallbackData(mb, FixtureMenu, &handlerObject), 0);
    UserSelectMenuItem(mb, 35);
    EXPECT_EQ(menuData, &handlerObject);
    EXPECT_LT(SetCtrlsCallbackData(-1, FixtureCtrl, &handlerObject), 0);
    EXPECT_LT(SetMenuItemsCallbackData(-1, FixtureMenu, &handlerObject), 0);
}

TEST_F(Engine, NumericKeepsExactDoubleAndCoercesToRange) {
    SetCtrlVal(p1, 2, 1.23456789);
    double v = 0;
    GetCtrlVal(p1, 2, &v);
    EXPECT_EQ(v, 1.23456789);   // precision 2 only changes what is shown
    // The layout's upper limit is 10, so 42 is stored as 10 and not refused.
    SetCtrlVal(p1, 2, 42.0);
    GetCtrlVal(p1, 2, &v);
    EXPECT_EQ(v, 10.0);
    SetCtrlVal(p1, 2, 8.0);
    // The value follows at once, without a new SetCtrlVal: 8 becomes 5.
    SetCtrlAttribute(p1, 2, ATTR_MAX_VALUE, 5.0);   // a range narrowed under the value
    GetCtrlVal(p1, 2, &v);
    EXPECT_EQ(v, 5.0);
    // This minimum is far below the two decimals shown. Setting 0 must give exactly 0.000001,
    // which fails if the limit is rounded to the display precision.
    SetCtrlAttribute(p1, 2, ATTR_MIN_VALUE, 0.000001);
    SetCtrlVal(p1, 2, 0.0);
    GetCtrlVal(p1, 2, &v);
    EXPECT_EQ(v, 0.000001);
    int i = 0;
    // The same rule for an integer control, whose lower limit is -8192.
    SetCtrlVal(p1, 5, -9000);
    GetCtrlVal(p1, 5, &i);
    EXPECT_EQ(i, -8192);
}

TEST_F(Engine, RingItemsCarryValuesAndLabelsTakeMnemonics) {
    int v = 0;
    GetCtrlVal(p1, 3, &v);
    EXPECT_EQ(v, 3);
    // A ring is set by the value of an item, not by its position.
    EXPECT_EQ(SetCtrlVal(p1, 3, 5), 0);
    GetCtrlVal(p1, 3, &v);
    EXPECT_EQ(v, 5);
    // No item carries the value 7, so the call fails.
    EXPECT_LT(SetCtrlVal(p1, 3, 7), 0);
    // A count of -1 deletes from the given index to the end, here the whole list. Inserting at -1
    // appends, so mHz gets index 0 and Hz index 1.
    DeleteListItem(p1, 3, 0, -1);
    InsertListItem(p1, 3, -1, "mHz", 2);
    InsertListItem(p1, 3, -1, "Hz", 3);
    // Index and value differ on purpose: index 1 is Hz, whose value is 3.
    SetCtrlIndex(p1, 3, 1);
    GetCtrlVal(p1, 3, &v);
    EXPECT_EQ(v, 3);
    char label[64];
    GetLabelFromIndex(p1, 3, 0, label);
    EXPECT_STREQ(label, "mHz");

    // The double underscore marks the mnemonic for the program, while Qt uses the ampersand for
    // that. A label holding both must come back unchanged, on a button as on a numeric field's
    // label.
    SetCtrlAttribute(p1, 4, ATTR_LABEL_TEXT, "S__ave & go");
    GetCtrlAttribute(p1, 4, ATTR_LABEL_TEXT, label);
    EXPECT_STREQ(label, "S__ave & go");
    SetCtrlAttribute(p1, 2, ATTR_LABEL_TEXT, "Fr__equency");
    GetCtrlAttribute(p1, 2, ATTR_LABEL_TEXT, label);
    EXPECT_STREQ(label, "Fr__equency");
}

TEST_F(Engine, ListTableAndTimer) {
    std::vector<std::string> rows;
    for (int i = 0; i < 16384; ++i) rows.push_back(std::to_string(i));
    ASSERT_EQ(SetListItems(p1, 6, rows), 0);
    int n = 0;
    GetNumListItems(p1, 6, &n);
    EXPECT_EQ(n, 16384);
    SetCtrlIndex(p1, 6, 5);
    // The row replaced is the current one: it must stay current and read back with its new text.
    ReplaceListItem(p1, 6, 5, "five", 5);
    char text[64];
    GetCtrlVal(p1, 6, text);
    EXPECT_STREQ(text, "five");
    int idx = 0;
    GetCtrlIndex(p1, 6, &idx);
    EXPECT_EQ(idx, 5);

    // A point is column first, then row: this is column 2, row 3. The commit event below gives
    // them the other way round, row in d1 and column in d2.
    SetTableCellVal(p1, 7, MakePoint(2, 3), "M50");
    GetTableCellVal(p1, 7, MakePoint(2, 3), text);
    EXPECT_STREQ(text, "M50");
    events.clear();
    UserClickTableCell(p1, 7, MakePoint(2, 3));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].event, EVENT_COMMIT);
    EXPECT_EQ(events[1].d1, 3);   // row
    EXPECT_EQ(events[1].d2, 2);   // column
    events.clear();
    // A cell in indicator mode takes no input, so a click on it reports nothing.
    SetTableCellAttribute(p1, 7, MakePoint(1, 1), ATTR_CELL_MODE, VAL_INDICATOR);
    UserClickTableCell(p1, 7, MakePoint(1, 1));
    EXPECT_TRUE(events.empty());

    UserTimerTick(p1, 9);   // disabled in the layout
    EXPECT_TRUE(events.empty());
    SetCtrlAttribute(p1, 9, ATTR_ENABLED, 1);
    UserTimerTick(p1, 9);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, EVENT_TIMER_TICK);
}

TEST_F(Engine, GraphCursorEventsAndSnap) {
    p2 = LoadPanel(0, dir, 2);
    ASSERT_GT(p2, 0);
    DisplayPanel(p2);
    std::vector<double> y(16384, 0.0);
    // One spike among zeros: a cursor that snaps to it can be recognised by both its index and its
    // height.
    y[100] = 1000;
    int plot = PlotY(p2, 2, y.data(), 16384, VAL_DOUBLE, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1, VAL_RED);
    ASSERT_GT(plot, 0);
    events.clear();
    // In free form the cursor goes where the mouse is and belongs to no point of the plot, hence
    // the index of -1 further down.
    SetCursorAttribute(p2, 2, 1, ATTR_CURSOR_MODE, VAL_FREE_FORM);
    UserGraphPress(p2, 2, 123.4, -55.5, false);
    UserGraphDrag(p2, 2, 20000, 9000);   // limited to the axes
    UserGraphRelease(p2, 2, 20000, 9000);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].event, EVENT_LEFT_CLICK);
    EXPECT_EQ(events[1].event, EVENT_VAL_CHANGED);
    EXPECT_EQ(events[2].event, EVENT_VAL_CHANGED);
    EXPECT_EQ(events[3].event, EVENT_COMMIT);
    double x = 0, yy = 0;
    GetGraphCursor(p2, 2, 1, &x, &yy);
    // The drag to 20000, 9000 stops at the ends of the axes, 16383 and 8191.
    EXPECT_EQ(x, 16383);
    EXPECT_EQ(yy, 8191);
    int ph = 0, index = 0;
    GetGraphCursorIndex(p2, 2, 1, &ph, &index);
    EXPECT_EQ(index, -1);

    events.clear();
    SetCursorAttribute(p2, 2, 1, ATTR_CURSOR_MODE, VAL_SNAP_TO_POINT);
    // The press at 100.2, 990 is close to the spike, so the cursor lands exactly on 100, 1000 and
    // reports that plot's handle and index 100. The last argument makes it a double click.
    UserGraphPress(p2, 2, 100.2, 990, true);
    EXPECT_EQ(events[0].event, EVENT_LEFT_DOUBLE_CLICK);
    GetGraphCursor(p2, 2, 1, &x, &yy);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(yy, 1000);
    GetGraphCursorIndex(p2, 2, 1, &ph, &index);
    EXPECT_EQ(ph, plot);
    EXPECT_EQ(index, 100);

    // A line counts as a plot of its own: with the curve that makes two. Its handle is good for
    // one deletion, and the second attempt must fail.
    int line = PlotLine(p2, 2, 10, 10, 5, 5, VAL_BLUE);
    EXPECT_EQ(GetNumGraphPlots(p2, 2), 2);
    EXPECT_EQ(DeleteGraphPlot(p2, 2, line, VAL_NO_DRAW), 0);
    EXPECT_LT(DeleteGraphPlot(p2, 2, line, VAL_NO_DRAW), 0);
    DeleteGraphPlot(p2, 2, VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW);
    EXPECT_EQ(GetNumGraphPlots(p2, 2), 0);
}

TEST_F(Engine, PopupsStackAndQuestionsGoThroughTheSeam) {
    p2 = LoadPanel(0, dir, 2);
    InstallPopup(p1);
    InstallPopup(p2);
    EXPECT_EQ(GetPopupDepth(), 2);
    EXPECT_EQ(GetTopPopup(), p2);
    // An argument of 0 takes off the top popup and uncovers the one below.
    RemovePopup(0);
    EXPECT_EQ(GetTopPopup(), p1);
    RemovePopup(0);
    EXPECT_EQ(GetPopupDepth(), 0);
    // A removed popup must stop blocking the other windows (clicks, close requests).
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);

    // The seam answers in place of the user: reponse is the button number the question returns,
    // fichiers the path the file dialog hands back.
    seam.reponse = 2;
    seam.fichiers = {std::string(dir) + "/p01.ui"};
    EXPECT_EQ(GenericMessagePopup("Quit", "Sure ?\n", "Yes", "No", "", nullptr, 0, 0, 1, 1, 2), 2);
    MessagePopup("T", "M");
    char path[1024];
    EXPECT_EQ(FileSelectPopup("", "*.arb", "*.arb;*.trc", "Open", VAL_LOAD_BUTTON, 0, 0, 1, 0, path),
              VAL_EXISTING_FILE_SELECTED);
    EXPECT_EQ(path, std::string(dir) + "/p01.ui");
    ASSERT_EQ(seam.questions.size(), 1u);
    // A question is recorded as title, text and three button labels, the empty third label
    // included. Plain messages go to a separate list, which is why each list holds one entry.
    EXPECT_EQ(seam.questions[0], (std::vector<std::string>{"Quit", "Sure ?\n", "Yes", "No", ""}));
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].title + "|" + seam.messages[0].text, "T|M");
    EXPECT_EQ(seam.titresDialogues, (std::vector<std::string>{"Open"}));

    events.clear();
    UserPanelEvent(p1, EVENT_CLOSE);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, EVENT_CLOSE);
}

// The window's close button and Esc press the control the layout names as cancel; without one,
// or with it dimmed, the panel callback is told of the close as before.
// However large or far off a panel was set, it opens within the screen's available area.
TEST_F(Engine, PanelOpensWithinTheScreen) {
    int sTop = 0, sLeft = 0, sH = 0, sW = 0;
    ASSERT_EQ(GetScreenArea(p1, &sTop, &sLeft, &sH, &sW), 0);
    struct {
        // Top, left, height and width, in that order. The first case is too large and far outside
        // the screen, the second fits.
        int haut, gauche, hauteur, largeur;
    } const cas[] = {{sTop + 5000, sLeft - 5000, 2 * sH, 3 * sW}, {sTop + 10, sLeft + 20, 100, 120}};
    for (const auto& c : cas) {
        // Hidden first, so that DisplayPanel opens the panel anew with the size and place just
        // set.
        HidePanel(p1);
        SetPanelSize(p1, c.hauteur, c.largeur);
        SetPanelPos(p1, c.haut, c.gauche);
        DisplayPanel(p1);
        int x = 0, y = 0, w = 0, h = 0;
        GetPanelAttribute(p1, ATTR_LEFT, &x);
        GetPanelAttribute(p1, ATTR_TOP, &y);
        GetPanelAttribute(p1, ATTR_WIDTH, &w);
        GetPanelAttribute(p1, ATTR_HEIGHT, &h);
        EXPECT_GE(x, sLeft);
        EXPECT_GE(y, sTop);
        EXPECT_LE(x + w, sLeft + sW);
        EXPECT_LE(y + h, sTop + sH);
        if (c.largeur < sW / 2) {   // one that fits keeps its place and size
            EXPECT_EQ(x, c.gauche);
            EXPECT_EQ(y, c.haut);
            // The window itself is 120 wide as asked, while ATTR_WIDTH reports the 400 of the
            // controls' area.
            EXPECT_EQ(GetPanelWidget(p1)->width(), c.largeur);
            EXPECT_EQ(w, 400);   // smaller than its layout: the controls keep their area and scroll
        }
    }
}

// A panel whose layout is larger than the screen opens within the available area and scrolls; its controls
// keep their places and sizes. One that fits shows no scroll bar.
TEST_F(Engine, PanelLargerThanTheScreenScrolls) {
    int sTop = 0, sLeft = 0, sH = 0, sW = 0;
    ASSERT_EQ(GetScreenArea(p1, &sTop, &sLeft, &sH, &sW), 0);
    struct {
        // One case that fits, one too large both ways, one too high and one too wide, so each
        // scroll bar is tested alone and together.
        int largeur, hauteur;
    } const cas[] = {{300, 200}, {2 * sW, 2 * sH}, {sW / 2, 3 * sH}, {3 * sW, sH / 2}};
    for (const auto& c : cas) {
        SCOPED_TRACE(std::to_string(c.largeur) + "x" + std::to_string(c.hauteur));
        QTemporaryDir d;
        // The button ends 10 pixels from the right and bottom edges: in a 300 by 200 panel it sits
        // at 210, 166. On a panel that is too large it can be reached by scrolling alone.
        const QRect bouton(c.largeur - 90, c.hauteur - 34, 80, 24);   // bottom right
        QFile f(d.filePath("p01.ui"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ui version=\"4.0\"><class>P</class>"
                        "<widget class=\"QWidget\" name=\"P\"><property name=\"geometry\"><rect><x>0</x><y>0</y>"
                        "<width>%1</width><height>%2</height></rect></property>"
                        "<widget class=\"QPushButton\" name=\"b\"><property name=\"ctrlId\" stdset=\"0\">"
                        "<number>2</number></property><property name=\"geometry\"><rect><x>%3</x><y>%4</y>"
                        "<width>80</width><height>24</height></rect></property></widget></widget></ui>")
                    .arg(c.largeur)
                    .arg(c.hauteur)
                    .arg(bouton.x())
                    .arg(bouton.y())
                    .toUtf8());
        // Closing writes out what is still buffered before LoadPanel reads the file.
        f.close();
        p2 = LoadPanel(0, d.path().toUtf8().constData(), 1);
        ASSERT_GT(p2, 0);
        DisplayPanel(p2);
        ProcessDrawEvents();
        QWidget* win = GetPanelWidget(p2);
        EXPECT_LE(win->width(), sW);
        EXPECT_LE(win->height(), sH);
        const bool large = c.largeur > win->width(), haut = c.hauteur > win->height();
        // The window may be smaller than the layout just when the layout exceeds the screen, not
        // for a panel that would have fitted.
        EXPECT_EQ(large || haut, c.largeur > sW || c.hauteur > sH);
        int w = 0, h = 0;
        GetPanelAttribute(p2, ATTR_WIDTH, &w);
        GetPanelAttribute(p2, ATTR_HEIGHT, &h);
        // The attributes give the whole area of the controls, even where the window shows a part
        // of it.
        EXPECT_GE(w, c.largeur);
        EXPECT_GE(h, c.hauteur);
        QWidget* b = GetCtrlWidget(p2, 2);
        EXPECT_EQ(b->geometry(), bouton);
        auto* zone = win->findChild<QScrollArea*>();
        ASSERT_NE(zone, nullptr);
        // For the panel that is too high but narrow enough, the vertical bar must not take so much
        // width that a horizontal one appears too.
        EXPECT_EQ(zone->horizontalScrollBar()->maximum() > 0, large);
        EXPECT_EQ(zone->verticalScrollBar()->maximum() > 0, haut);
        zone->ensureWidgetVisible(b);   // what the scroll bars do for the user
        // A scrolled content widget has a negative position, so adding it turns the button's place
        // in the panel into its place in the viewport.
        EXPECT_TRUE(
            QRect(QPoint(0, 0), zone->viewport()->size()).contains(b->geometry().translated(b->parentWidget()->pos())));
        // Each round loads a new panel into p2; the 0 keeps TearDown from discarding the last one
        // again.
        DiscardPanel(p2);
        p2 = 0;
    }
}

// A tab bar: its items are the tabs, its value the current index; the program's changes deliver nothing, the
// user's choice of a tab value-changed then commit; a tab dragged out carries its index.
TEST_F(Engine, TabBarItemsValueAndTheUsersChoice) {
    QTemporaryDir d;
    QFile f(d.filePath("p01.ui"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ui version=\"4.0\"><class>P</class>"
        "<widget class=\"QWidget\" name=\"P\"><property name=\"geometry\"><rect><x>0</x><y>0</y>"
        "<width>400</width><height>100</height></rect></property>"
        "<widget class=\"QTabBar\" name=\"t\"><property name=\"ctrlId\" stdset=\"0\"><number>2</number>"
        "</property><property name=\"callback\" stdset=\"0\"><string>FixtureCtrl</string></property>"
        "<property name=\"geometry\"><rect><x>0</x><y>0</y><width>400</width><height>26</height></rect>"
        "</property></widget></widget></ui>");
    f.close();
    p2 = LoadPanel(0, d.path().toUtf8().constData(), 1);
    ASSERT_GT(p2, 0);
    auto* barre = qobject_cast<QTabBar*>(GetCtrlWidget(p2, 2));
    ASSERT_NE(barre, nullptr);
    for (const char* t : {"a.arb", "b.arb", "c.arb"}) EXPECT_EQ(InsertListItem(p2, 2, -1, t, 0), 0);
    EXPECT_EQ(ReplaceListItem(p2, 2, 1, "b.arb *", 1), 0);
    // The value is the index, so 2 selects the third tab.
    EXPECT_EQ(SetCtrlVal(p2, 2, 2), 0);
    ASSERT_EQ(barre->count(), 3);
    EXPECT_EQ(barre->tabText(1), "b.arb *");
    EXPECT_EQ(barre->currentIndex(), 2);
    EXPECT_TRUE(events.empty());
    int i = -1, n = 0;
    // One tab is removed at index 0. The current index drops from 2 to 1, and the text read below
    // is still c.arb.
    DeleteListItem(p2, 2, 0, 1);   // the tab before the current one: the current stays on its tab
    GetCtrlVal(p2, 2, &i);
    GetNumListItems(p2, 2, &n);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(n, 2);
    char texte[64] = "";
    // The same call gives the tab's text into a character buffer and its index into an integer.
    GetCtrlVal(p2, 2, texte);
    EXPECT_STREQ(texte, "c.arb");
    EXPECT_TRUE(events.empty());

    // Changed on the Qt widget and not through SetCtrlVal, so the engine has to take it for the
    // user's choice and report it.
    barre->setCurrentIndex(0);   // as a click on the first tab
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, EVENT_VAL_CHANGED);
    EXPECT_EQ(events[1].event, EVENT_COMMIT);
    GetCtrlVal(p2, 2, &i);
    EXPECT_EQ(i, 0);

    QMimeData* m = NewTabDragData(3);
    EXPECT_EQ(m->data(TAB_DRAG_MIME), QByteArray("3"));
    EXPECT_EQ(TabDragIndex(m), 3);
    // The drag data belongs to the caller until a drag takes it over; none does here.
    delete m;
    QMimeData autre;
    // Plain text that looks like an index is not enough: without the tab's own MIME type the
    // answer is -1, as it is for a null pointer.
    autre.setText("3");
    EXPECT_EQ(TabDragIndex(&autre), -1);
    EXPECT_EQ(TabDragIndex(nullptr), -1);
}

TEST_F(Engine, CloseAndEscapePressTheCancelControl) {
    p2 = LoadPanel(0, dir, 2);
    struct {
        const char* comment;
        // A pointer to the fixture's member, since the table serves both panels; p2 must be loaded
        // before the loop reads it.
        int* panel;
        bool dimmed, escape;
        int control, event;   // what the callbacks see first
    } const cases[] = {
        {"close, cancel named", &p1, false, false, 4, EVENT_LEFT_CLICK},
        {"Esc, cancel named", &p1, false, true, 4, EVENT_LEFT_CLICK},
        {"close, cancel dimmed", &p1, true, false, 0, EVENT_CLOSE},
        {"close, none named", &p2, false, false, 0, EVENT_CLOSE},
    };
    for (const auto& c : cases) {
        // Set in each round, so that no case depends on the dimming left by the one before.
        SetCtrlAttribute(p1, 4, ATTR_DIMMED, c.dimmed ? 1 : 0);
        InstallPopup(*c.panel);
        events.clear();
        QWidget* w = GetPanelWidget(*c.panel)->window();
        if (c.escape) {
            // Sent straight to the window, so the test does not depend on which widget has the
            // keyboard focus.
            QKeyEvent ev(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(w, &ev);
        } else {
            w->close();
        }
        ASSERT_FALSE(events.empty()) << c.comment;
        EXPECT_EQ(events[0].control, c.control) << c.comment;
        EXPECT_EQ(events[0].event, c.event) << c.comment;
        // Pressing cancel is a full click: it begins with the left click and ends with a commit.
        if (c.control) EXPECT_EQ(events.back().event, EVENT_COMMIT) << c.comment;
        RemovePopup(1);
    }
    SetCtrlAttribute(p1, 4, ATTR_DIMMED, 0);
}

TEST_F(Engine, MenusTextsChecksDimmingAndNewItems) {
    p2 = LoadPanel(0, dir, 2);
    int mb = GetPanelMenuBar(p2);
    ASSERT_GT(mb, 0);
    EXPECT_EQ(SetMenuBarAttribute(mb, 2, ATTR_MENU_NAME, "__Fichier"), 0);
    char text[256];
    GetMenuBarAttribute(mb, 2, ATTR_MENU_NAME, text);
    EXPECT_STREQ(text, "__Fichier");
    SetMenuBarAttribute(mb, 41, ATTR_CHECKED, 1);
    int checked = 0;
    GetMenuBarAttribute(mb, 41, ATTR_CHECKED, &checked);
    EXPECT_EQ(checked, 1);
    UserSelectMenuItem(mb, 35);
    ASSERT_EQ(menuEvents.size(), 1u);
    EXPECT_EQ(menuEvents[0].first, 35);
    EXPECT_EQ(menuEvents[0].second, p2);

    // The engine chooses the identifier of a new item, within 100 to 255, and the item must be
    // selectable by it at once.
    int id = NewMenuItem(mb, 2, "__1 /tmp/a.arb", 8, 0, FixtureMenu, nullptr);
    ASSERT_GE(id, 100);
    ASSERT_LE(id, 255);
    UserSelectMenuItem(mb, id);
    EXPECT_EQ(menuEvents.back().first, id);
    // Dimming the menu also bars the items under it: item 3 is refused and its callback is not
    // called.
    SetMenuBarAttribute(mb, 2, ATTR_DIMMED, 1);
    menuEvents.clear();
    EXPECT_LT(UserSelectMenuItem(mb, 3), 0);
    EXPECT_TRUE(menuEvents.empty());
    EXPECT_EQ(DiscardMenuItem(mb, id), 0);
    EXPECT_LT(UserSelectMenuItem(mb, id), 0);
}

TEST_F(Engine, ToolbarPositionsAndCallbacks) {
    p2 = LoadPanel(0, dir, 2);
    int mb = GetPanelMenuBar(p2);
    ToolbarType tb = 0;
    ASSERT_EQ(Toolbar_New(p2, mb, "", 0, 0, 1, 1, &tb), 0);
    // A menu callback names a menu item, here 3, so clicking this button must arrive in
    // FixtureMenu as that item.
    Toolbar_InsertItem(tb, END_OF_LIST, kCommandButton, 1, "Speic_hern", kMenuCallback, 3, nullptr, nullptr,
                       "toolbar/save.bmp");
    Toolbar_InsertItem(tb, END_OF_LIST, kSeparator, 1, nullptr, kNoCallback, 0, nullptr, nullptr, nullptr);
    Toolbar_InsertItem(tb, END_OF_LIST, kPlaceholder, 1, nullptr, kNoCallback, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(Toolbar_GetNumItems(tb), 3);
    // Takes off the placeholder, the last of the three. The toggle button then becomes item 3 and
    // the text item 4, as positions count from 1.
    Toolbar_RemoveItem(tb, END_OF_LIST);
    Toolbar_InsertItem(tb, END_OF_LIST, kToggleButton, 1, "Communication", kControlCallback, 0, FixtureCtrl, nullptr,
                       "toolbar/stop.bmp");
    Toolbar_InsertItem(tb, 4, kText, 1, nullptr, kNoCallback, 0, nullptr, nullptr, nullptr);
    Toolbar_SetItemVal(tb, 4, "RQ7320 - v1 - S/N:9");
    std::string desc, value;
    int kind = 0, dimmed = 0;
    // A null pointer is passed for each piece of information not wanted.
    Toolbar_GetItemInfo(tb, 1, &kind, &desc, &dimmed, nullptr, nullptr);
    EXPECT_EQ(desc, "Speic_hern");
    Toolbar_GetItemInfo(tb, 4, &kind, nullptr, nullptr, &value, nullptr);
    EXPECT_EQ(kind, kText);
    EXPECT_EQ(value, "RQ7320 - v1 - S/N:9");
    Toolbar_ClickItem(tb, 1);
    ASSERT_EQ(menuEvents.size(), 1u);
    EXPECT_EQ(menuEvents[0].first, 3);
    events.clear();
    // A control callback is called directly and sees a single commit, without the value-changed
    // event a control would send first.
    Toolbar_ClickItem(tb, 3);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, EVENT_COMMIT);
    Toolbar_DimItem(tb, 1, 1);
    EXPECT_LT(Toolbar_ClickItem(tb, 1), 0);
    EXPECT_EQ(Toolbar_Discard(tb), 0);
}

}   // namespace

namespace {

std::vector<std::string> uiWarnings;

void collectUiWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // The category can be null and has to be tested before a string is made from it. Messages of
    // another kind or category are dropped while this handler is installed.
    if (type == QtWarningMsg && context.category && std::string(context.category) == "zempra.ui")
        uiWarnings.push_back(text.toStdString());
}

// A popup opens with the focus on its first field, not on the button that had it last time, unless the program
// chose a control before installing it.
TEST_F(Engine, PopupOpensOnItsFirstField) {
    QWidget* fenetre = GetPanelWidget(p1)->window();
    InstallPopup(p1);
    // focusWidget() gives the child that holds the focus within this window, even if the window is
    // not the active one.
    EXPECT_EQ(fenetre->focusWidget(), GetCtrlWidget(p1, 2));
    SetActiveCtrl(p1, 4);   // the button, as after a click on it
    EXPECT_EQ(fenetre->focusWidget(), GetCtrlWidget(p1, 4));
    RemovePopup(0);
    InstallPopup(p1);
    EXPECT_EQ(fenetre->focusWidget(), GetCtrlWidget(p1, 2));
    RemovePopup(0);
    // Chosen while the popup is not installed, so it counts as the program's wish and outranks the
    // first field.
    SetActiveCtrl(p1, 5);
    InstallPopup(p1);
    EXPECT_EQ(fenetre->focusWidget(), GetCtrlWidget(p1, 5));
    RemovePopup(0);
}

// Numbers are shown with the decimal mark set and read with either mark; the values stay as they are.
TEST_F(Engine, DecimalMarkShownEitherMarkRead) {
    // The casts are unchecked: control 2 must be a numeric field and control 8 a text label in the
    // layout.
    auto* num = static_cast<QDoubleSpinBox*>(GetCtrlWidget(p1, 2));
    auto* texte = static_cast<QLabel*>(GetCtrlWidget(p1, 8));
    struct Cas {
        char marque;
        const char* champ;    // 1.5 in the field of precision 2
        const char* format;   // FormatNumber(-0.125, "%.3g") and of 2e-5 with "%g"
        const char* petit;
    } const cas[] = {{'.', "1.50", "-0.125", "2e-05"}, {',', "1,50", "-0,125", "2e-05"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.marque);
        SetDecimalMark(c.marque);
        EXPECT_EQ(GetDecimalMark(), c.marque);
        SetCtrlVal(p1, 2, 1.5);
        EXPECT_EQ(num->text().toStdString(), c.champ);
        EXPECT_EQ(FormatNumber(-0.125, "%.3g"), c.format);
        // A number without decimals has no mark to replace, so both cases expect the same text.
        EXPECT_EQ(FormatNumber(2e-5, "%g"), c.petit);
        SetCtrlVal(p1, 8, 0.25);
        EXPECT_EQ(texte->text().toStdString(), c.marque == ',' ? "0,25" : "0.25");
        double v = 0;
        for (const char* tape : {"2,5", "2.5"}) {   // typed with either mark
            num->findChild<QLineEdit*>()->setText(tape);
            // Makes the spin box parse the typed text now, as it would when the user leaves the
            // field.
            num->interpretText();
            GetCtrlVal(p1, 2, &v);
            EXPECT_EQ(v, 2.5) << tape;
            // Moves the value away from 2.5, so that the second spelling cannot pass on what the
            // first one left.
            SetCtrlVal(p1, 2, 1.0);
        }
        SetCtrlVal(p1, 2, 1.23456789);
        GetCtrlVal(p1, 2, &v);
        EXPECT_EQ(v, 1.23456789);   // the value is untouched by what is shown
    }
    // The field is filled under the comma and then read under the point without being set again.
    // The test thereby also ends with the point as the mark.
    SetDecimalMark(',');
    SetCtrlVal(p1, 2, 3.25);
    SetDecimalMark('.');   // a change of mark shows the fields again
    EXPECT_EQ(num->text().toStdString(), "3.25");
}

}   // namespace

TEST_F(Engine, CallbackNamesThatResolveToNothingAreWarnedAbout) {
    uiWarnings.clear();
    // Qt takes a plain function here, which is why the warnings are gathered in a global list.
    QtMessageHandler previous = qInstallMessageHandler(collectUiWarnings);
    p2 = LoadPanel(0, dir, 3);
    // Put back before the first assertion, so that a failure cannot leave the collecting handler
    // installed for later tests.
    qInstallMessageHandler(previous);
    ASSERT_GT(p2, 0);
    // The panel, control 4 and menu item 3 name callbacks that do not exist; control 5's exists.
    ASSERT_EQ(uiWarnings.size(), 3u);
    // Joined into one text, because the order of the warnings does not matter.
    std::string all;
    for (const std::string& w : uiWarnings) all += w + "\n";
    for (const char* name : {"FixturePanl", "FixtureCtl", "FixtureMenus"})
        EXPECT_NE(all.find(name), std::string::npos) << name;
    // The callback that exists must not be quoted in a warning.
    EXPECT_EQ(all.find("\"FixtureCtrl\""), std::string::npos);
    // The control whose name resolves still reports to its callback.
    EXPECT_EQ(UserClickCtrl(p2, 5), 0);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().control, 5);
    EXPECT_EQ(events.back().event, EVENT_COMMIT);
}
