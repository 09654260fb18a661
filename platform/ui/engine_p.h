// Engine internals shared by the platform/ui sources.
#pragma once

#include <QColor>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/userint.h"

class QMenuBar;
class QMenu;
class QAction;
class QTimer;
class QLabel;
class GraphWidget;
class NumericBox;
class ListModel;

namespace ui {

enum class Kind { Unknown, Numeric, Ring, Button, Toggle, Check, String, Text, List, Table, Graph, Timer, Tabs };

struct ListItem {
    QString label;
    double value = 0;
};

struct Ctrl {
    int id = 0;
    Kind kind = Kind::Unknown;
    QPointer<QWidget> w;
    QPointer<QLabel> label;   // the control's label (labelFor), if any
    CtrlCallbackPtr cb = nullptr;
    void* cbData = nullptr;
    // numerics
    bool isInt = false;
    double value = 0, min = -1e300, max = 1e300, incr = 1;
    int precision = 2;
    bool typedEntry = false;   // ATTR_TYPED_ENTRY
    bool hasEntry = false;     // `entry` is shown: typed by the user or set as text, not yet replaced by a value
    QString entry;
    // rings and lists
    std::vector<ListItem> items;
    int current = -1;
    // timers
    QTimer* timer = nullptr;
    bool timerEnabled = true;
    double interval = 0.1;
    // tables: mode per cell (column, row) -> VAL_HOT / VAL_INDICATOR
    std::map<std::pair<int, int>, int> cellMode;
    Point activeCell{0, 0};
    int mode = VAL_HOT;
};

struct Panel {
    int handle = 0;
    int resId = 0;
    int parent = 0;
    QPointer<QWidget> window;    // the top-level window (wrapper when a menu bar exists)
    QPointer<QWidget> content;   // the layout's root widget: control coordinates
    PanelCallbackPtr cb = nullptr;
    void* cbData = nullptr;
    int menuBar = 0;
    std::map<int, Ctrl> ctrls;
    bool inCallback = false;
    bool focusChosen = false;   // SetActiveCtrl since the panel was last shown: InstallPopup keeps that focus
};

struct MenuItemRec {
    QPointer<QAction> action;
    QPointer<QMenu> menu;   // when the item is a menu (or submenu)
    MenuCallbackPtr cb = nullptr;
    void* cbData = nullptr;
};

struct MenuBarRec {
    int handle = 0;
    int panel = 0;
    QPointer<QMenuBar> bar;
    std::map<int, MenuItemRec> items;   // menus and items share one number space
    int nextId = 100;
};

Panel* panel(int handle);
Ctrl* ctrl(int panel, int control, int* err = nullptr);
MenuBarRec* menuBar(int handle);
Panel* panelOfWidget(const QWidget* w);

// Delivers an event to a control's callback; returns the callback's result (0 without one).
int fire(int panel, int control, int event, int d1 = 0, int d2 = 0);
int firePanel(int panel, int event, int d1 = 0, int d2 = 0);

// "__x" -> "&x" ("&" doubled); for menus, labels, buttons.
QString mnemonicText(const char* text);
QString fromUtf8(const char* text);
// Numbers as shown: a C-locale text with its point turned into the decimal mark (SetDecimalMark); read back
// with either mark.
QString shownNumber(QString cText);
double readNumber(const QString& text, bool* ok = nullptr);
// The locale the graphs' tick labels and the number dialog use: the C locale, or one with a decimal comma.
QLocale numberLocale();
// Shows every numeric control and graph again with the decimal mark now set.
void refreshNumbers();
// The reverse of mnemonicText: "&x" -> "__x", "&&" -> "&".
QString markerText(const QString& text);
// False when the item, or a menu it is in, is dimmed: it cannot be chosen, by mouse or by key.
bool itemChoosable(QAction* a);
// Copies text as UTF-8 into a caller's buffer of max + 1 bytes.
void copyOut(char* dest, const QString& text, int max);
QColor toQColor(int rgb);
int fromQColor(const QColor& c);

// Graph helpers (graph.cpp).
GraphWidget* graphOf(int panel, int control, int* err);
void setupGraph(Panel& p, Ctrl& c);
void setupNumeric(Panel& p, Ctrl& c);

// The seam actually in use (a test one or the real dialogs).
UiSeam& seam();
bool seamIsTest();

}   // namespace ui
