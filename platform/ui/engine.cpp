// Panels: loading layouts, the handle tables, event delivery.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QResource>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QUiLoader>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/ui/engine_p.h"
#include "platform/ui/logging.h"
#include "platform/ui/widgets_p.h"

// QtGui's entry for a key from the window system (what QtTest uses): offers it to the shortcuts.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace ui {
namespace {

// Ordered by handle. Each Panel sits behind a unique_ptr, so a Panel pointer or reference stays
// good while other panels are loaded or discarded, and ends only when DiscardPanel erases that
// entry.
std::map<int, std::unique_ptr<Panel>>& panels() {
    static std::map<int, std::unique_ptr<Panel>> p;
    return p;
}
std::map<int, std::unique_ptr<MenuBarRec>>& menuBars() {
    static std::map<int, std::unique_ptr<MenuBarRec>> m;
    return m;
}
// Counting starts at 1 because 0 means "none" elsewhere: no parent, no popup, no active panel. The
// counters only go up, so the handle of a discarded panel is not given out again and a late event
// carrying it finds nothing.
int nextPanelHandle = 1;
int nextMenuBarHandle = 1;

// One table per callback type, since each instantiation has its own static map. The same name can
// therefore be registered for a control, a panel and a menu without clashing.
template <class F>
std::unordered_map<std::string, F>& table() {
    static std::unordered_map<std::string, F> t;
    return t;
}

// Builds the widgets of a layout, putting the program's own classes in place of some class names.
// kindOf later recognises these classes by dynamic_cast, so a class replaced here must match the
// test made there.
class Loader : public QUiLoader {
public:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
        QWidget* w = nullptr;
        if (className == "QCustomPlot") {
            w = new GraphWidget(parent);
        } else if (className == "QDoubleSpinBox" || className == "QSpinBox") {
            auto* n = new NumericBox(parent);
            // Both spin box classes become the same NumericBox; this property keeps the
            // difference, true for QSpinBox and false for QDoubleSpinBox.
            n->setProperty("zIsInt", className == "QSpinBox");
            w = n;
        } else if (className == "QTabBar") {
            w = new TabsWidget(parent);
        } else if (className == "QListWidget" || className == "QListView") {
            auto* v = new QListView(parent);
            // The view is the model's parent, so the model is freed with it. Uniform sizes let Qt
            // measure one row instead of all of them, which holds as long as the rows have equal
            // height.
            v->setModel(new ListModel(v));
            v->setUniformItemSizes(true);
            v->setEditTriggers(QAbstractItemView::NoEditTriggers);
            w = v;
        } else {
            w = QUiLoader::createWidget(className, parent, name);
        }
        // The base class names the widgets it makes, but the replacements above were built without
        // the name, so it is set here for both cases.
        if (w) w->setObjectName(name);
        return w;
    }
};

// Filters mouse clicks into left-click events and panel window events.
class EventFilter : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override;
};
// A single filter serves the controls of all panels and has no parent, so destroying a window does
// not take it away from the others.
EventFilter* filter() {
    static EventFilter* f = new EventFilter;
    return f;
}

// The window of a top-level panel: asks its panel callback before closing, reports resizing.
class PanelWindow : public QWidget {
public:
    // Stays 0 until LoadPanel sets it. Handle 0 matches no panel, so an event that comes earlier
    // reaches no callback.
    int handle = 0;
    explicit PanelWindow(QWidget* parent) : QWidget(parent, parent ? Qt::Dialog : Qt::Window) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        // Qt is told not to close the window, whatever follows. Closing counts as pressing the
        // cancel control, and only when there is none that can be pressed does the panel callback
        // get EVENT_CLOSE; hiding or discarding the panel is left to the program.
        e->ignore();
        if (!pressNamed("cancelCtrl")) firePanel(handle, EVENT_CLOSE);
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        firePanel(handle, EVENT_PANEL_SIZE);
    }
    bool event(QEvent* e) override {
        // Esc goes to the escape control while it can be pressed, before any shortcut of the window's menus.
        if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
            static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier && named("escapeCtrl")) {
            // Accepting the override makes Qt deliver Esc as an ordinary key press instead of
            // matching it against shortcuts. The key then reaches keyPressEvent, which does the
            // actual pressing.
            e->accept();
            return true;
        }
        return QWidget::event(e);
    }
    // Sees the keys that the focused widget did not accept, as Qt passes those up through the
    // parents. Enter goes first to a focused enabled button, then to the default control, and to
    // the base class if neither takes it.
    void keyPressEvent(QKeyEvent* e) override {
        // Escape never closes a panel by itself: it presses the panel's escape or cancel control, if it names one.
        if (e->key() == Qt::Key_Escape) {
            // The escape control has priority and the cancel control is the fallback. The key is
            // used up even when neither can be pressed.
            if (!pressNamed("escapeCtrl")) pressNamed("cancelCtrl");
            return;
        }
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
            // A focused button is pressed itself; lists and tables keep Enter for their rows.
            QWidget* f = focusWidget();
            if (auto* b = qobject_cast<QAbstractButton*>(f); b && b->isEnabled()) {
                b->click();
                return;
            }
            if (!qobject_cast<QAbstractItemView*>(f) && pressNamed("defaultCtrl")) return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    // The control that the layout names in the root's property `which`, when it can be pressed (shown, not dimmed).
    Ctrl* named(const char* which) {
        Panel* p = panel(handle);
        if (!p || !p->content) return nullptr;
        const QVariant id = p->content->property(which);
        if (!id.isValid()) return nullptr;
        Ctrl* c = ctrl(handle, id.toInt());
        // isVisible is true only if the parents are shown too, so a control on a hidden page or in
        // a hidden window does not count as pressable.
        if (!c || !c->w || !c->w->isEnabled() || !c->w->isVisible()) return nullptr;
        return c;
    }
    // Presses that control; false when none.
    bool pressNamed(const char* which) {
        Ctrl* c = named(which);
        if (!c) return false;
        UserClickCtrl(handle, c->id);
        return true;
    }
};

// Tests run from the most particular to the most general. The "timer" property comes first, so a
// widget of whatever class can stand for a timer. A checkable push button is a Toggle and a plain
// one a Button, which decides the events it sends. The static_casts elsewhere in this code rely on
// the kind found here.
Kind kindOf(QWidget* w) {
    if (w->property("timer").toBool()) return Kind::Timer;
    if (dynamic_cast<GraphWidget*>(w)) return Kind::Graph;
    if (dynamic_cast<NumericBox*>(w)) return Kind::Numeric;
    if (dynamic_cast<QComboBox*>(w)) return Kind::Ring;
    if (auto* b = dynamic_cast<QPushButton*>(w)) return b->isCheckable() ? Kind::Toggle : Kind::Button;
    if (dynamic_cast<QCheckBox*>(w)) return Kind::Check;
    if (dynamic_cast<QLineEdit*>(w)) return Kind::String;
    if (dynamic_cast<QLabel*>(w)) return Kind::Text;
    if (dynamic_cast<QListView*>(w)) return Kind::List;
    if (dynamic_cast<QTabBar*>(w)) return Kind::Tabs;
    if (dynamic_cast<QTableWidget*>(w)) return Kind::Table;
    return Kind::Unknown;
}

// Common path for rings and tabs. The index is stored before the callbacks run so that they see
// the new choice. Each fire looks the control up again, so if the first callback discards the
// panel, the second call does nothing.
void deliverRing(int ph, int id, int index) {
    Ctrl* c = ctrl(ph, id);
    if (!c) return;
    c->current = index;
    fire(ph, id, EVENT_VAL_CHANGED);
    fire(ph, id, EVENT_COMMIT);
}

// Connects the widget's signals to the control's callback. The handlers capture the panel handle
// and control id, not the Ctrl, so a signal that arrives after the panel has gone finds nothing
// instead of using a dead pointer. Kinds with no case below still get the mouse filter.
void wireControl(Panel& p, Ctrl& c) {
    const int ph = p.handle, id = c.id;
    QWidget* w = c.w;
    w->installEventFilter(filter());
    switch (c.kind) {
    case Kind::Numeric: setupNumeric(p, c); break;
    case Kind::Ring: {
        auto* cb = static_cast<QComboBox*>(w);
        QStringList values = w->property("itemValues").toString().split(',', Qt::SkipEmptyParts);
        for (int i = 0; i < cb->count(); ++i) {
            // An item without a value of its own gets its index. With three items and itemValues
            // "10,20" the values are 10, 20 and 2. Empty parts are dropped before counting, so
            // "10,,30" gives 10, 30 and 2, and a part that is not a number gives 0.
            double v = i < values.size() ? values[i].trimmed().toDouble() : i;
            c.items.push_back({cb->itemText(i), v});
        }
        c.current = cb->count() > 0 ? cb->currentIndex() : -1;
        // activated comes from the user's choice and not from setCurrentIndex, so the program can
        // change the selection without firing its own callback. It also comes when the user picks
        // the current item again.
        QObject::connect(cb, QOverload<int>::of(&QComboBox::activated), cb,
                         [ph, id](int i) { deliverRing(ph, id, i); });
        break;
    }
    case Kind::Button:
        QObject::connect(static_cast<QPushButton*>(w), &QPushButton::clicked, w,
                         [ph, id] { fire(ph, id, EVENT_COMMIT); });
        static_cast<QPushButton*>(w)->setAutoDefault(false);
        break;
    case Kind::Toggle:
    case Kind::Check:
        // clicked is used rather than toggled because setChecked does not emit it: a state set by
        // the program fires no events.
        QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, w, [ph, id](bool) {
            fire(ph, id, EVENT_VAL_CHANGED);
            fire(ph, id, EVENT_COMMIT);
        });
        break;
    case Kind::String:
        // The text is reported when Enter is pressed, as a change followed by a commit. With
        // "live" set, textEdited adds a change event at each edit; setText does not emit that
        // signal.
        QObject::connect(static_cast<QLineEdit*>(w), &QLineEdit::returnPressed, w, [ph, id] {
            fire(ph, id, EVENT_VAL_CHANGED);
            fire(ph, id, EVENT_COMMIT);
        });
        // Fields that follow typing: value-changed at each edit by the user.
        if (w->property("live").toBool())
            QObject::connect(static_cast<QLineEdit*>(w), &QLineEdit::textEdited, w,
                             [ph, id](const QString&) { fire(ph, id, EVENT_VAL_CHANGED); });
        break;
    // Without this, Qt would guess the format and could render a text containing tags as rich text
    // instead of showing it as written.
    case Kind::Text: static_cast<QLabel*>(w)->setTextFormat(Qt::PlainText); break;
    case Kind::List: {
        auto* v = static_cast<QListView*>(w);
        // The row is stored before the commit event, so the callback reads the activated row even
        // if no change of current row came before it.
        QObject::connect(v, &QListView::activated, v, [ph, id](const QModelIndex& ix) {
            if (Ctrl* cc = ctrl(ph, id)) cc->current = ix.row();
            fire(ph, id, EVENT_COMMIT);
        });
        // The connection is to the view's present selection model. setModel gives a view a new
        // one, so replacing the model after this point would lose these events.
        QObject::connect(v->selectionModel(), &QItemSelectionModel::currentChanged, v,
                         [ph, id](const QModelIndex& ix, const QModelIndex&) {
                             Ctrl* cc = ctrl(ph, id);
                             // A move to the row already recorded is not reported, so a row stored
                             // in current beforehand causes no event. If no row is current,
                             // ix.row() is -1 and that is what gets recorded.
                             if (!cc || cc->current == ix.row()) return;
                             cc->current = ix.row();
                             fire(ph, id, EVENT_VAL_CHANGED);
                         });
        break;
    }
    case Kind::Table: {
        auto* t = static_cast<QTableWidget*>(w);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Cells are numbered from 1 for the program, with the column as x and the row as y. A
        // click on Qt's row 0, column 2 becomes the point (3, 1).
        QObject::connect(t, &QTableWidget::cellClicked, t,
                         [ph, id](int row, int col) { UserClickTableCell(ph, id, MakePoint(col + 1, row + 1)); });
        break;
    }
    case Kind::Graph: setupGraph(p, c); break;
    case Kind::Tabs: {
        // The program's changes are made with the signals blocked: this is the user's.
        auto* t = static_cast<QTabBar*>(w);
        QObject::connect(t, &QTabBar::currentChanged, t, [ph, id](int i) {
            // Qt gives -1 when the last tab is removed, which is not a choice to report.
            if (i >= 0) deliverRing(ph, id, i);
        });
        break;
    }
    // The widget only marks the timer in the layout, so it is hidden. The interval is in seconds,
    // cut to whole milliseconds: the default 0.1 gives 100. The timer is not started here;
    // DisplayPanel does that and HidePanel stops it, so it ticks only after the panel is
    // displayed.
    case Kind::Timer: {
        w->hide();
        c.interval = w->property("interval").isValid() ? w->property("interval").toDouble() : 0.1;
        c.timerEnabled = w->property("enabled").isValid() ? w->property("enabled").toBool() : true;
        c.timer = new QTimer(w);
        c.timer->setInterval(int(c.interval * 1000));
        QObject::connect(c.timer, &QTimer::timeout, w, [ph, id] { fire(ph, id, EVENT_TIMER_TICK); });
        break;
    }
    default: break;
    }
}

// Walks a menu and its submenus, recording numbered entries in mb.items and connecting the
// numbered actions. If two entries share a number, the one walked later replaces the earlier
// record.
void collectMenus(MenuBarRec& mb, QMenu* menu, int panelHandle) {
    // The number is the property if set, otherwise the digits that end the object name: "save12"
    // gives 12 and "save" gives 0. Zero means unnumbered, and such an item is neither recorded nor
    // connected.
    auto idOf = [](QObject* o, const char* prop) {
        QVariant v = o->property(prop);
        if (v.isValid()) return v.toInt();
        QString n = o->objectName();
        int i = n.size();
        while (i > 0 && n[i - 1].isDigit()) --i;
        return i < n.size() ? n.mid(i).toInt() : 0;
    };
    const QString menuCb = menu->property("callback").toString();
    for (QAction* a : menu->actions()) {
        if (QMenu* sub = a->menu()) {
            int sid = idOf(sub, "itemId");
            if (!sid) sid = idOf(sub, "menuId");
            if (sid) {
                MenuItemRec r;
                r.action = a;
                r.menu = sub;
                mb.items[sid] = r;
            }
            // Done before the recursion, so a callback named on an outer menu passes down through
            // several levels. A submenu whose property is set but empty does not inherit, because
            // the test is on the property being present.
            if (!sub->property("callback").isValid() && !menuCb.isEmpty()) sub->setProperty("callback", menuCb);
            collectMenus(mb, sub, panelHandle);
            continue;
        }
        // A numbered separator keeps its number (an anchor for NewMenuItem).
        if (a->property("separator").toBool()) a->setSeparator(true);
        int iid = idOf(a, "itemId");
        if (!iid) continue;
        MenuItemRec r;
        r.action = a;
        QString cbName = a->property("callback").toString();
        if (cbName.isEmpty()) cbName = menuCb;
        // An item's own callback name wins over the menu's. When no name is given or the name is
        // not registered, the item is still recorded, with no callback, so that it can be found by
        // number.
        if (!cbName.isEmpty()) {
            r.cb = FindMenuCallback(cbName.toUtf8().constData());
            if (!r.cb)
                qCWarning(lcUi) << "menu item" << iid << "names callback" << cbName << "which resolves to nothing";
        }
        mb.items[iid] = r;
        // Alternate keys besides the layout's `shortcut`, e.g. "Ctrl+Y" or "Ctrl+Y;Ctrl+Alt+Z".
        const QString more = a->property("moreShortcuts").toString();
        if (!more.isEmpty()) {
            // setShortcuts replaces the whole list, so the keys already there are read first and
            // the others appended. The layout's shortcut stays first.
            QList<QKeySequence> keys = a->shortcuts();
            for (const QString& k : more.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                keys.append(QKeySequence(k.trimmed()));
            a->setShortcuts(keys);
        }
        // The handler keeps the bar's handle and the item's number, not a pointer to the record.
        // The queued call has the action as its context, so Qt drops it if the action is destroyed
        // before it runs.
        const int mbh = mb.handle;
        QObject::connect(a, &QAction::triggered, a, [a, mbh, iid] {
            // Check marks belong to the program: undo Qt's own toggle before the callback runs.
            if (a->isCheckable()) a->setChecked(!a->isChecked());
            // A key reaches an item of a dimmed menu too: such an item is not chosen.
            if (!itemChoosable(a)) return;
            // Run after the menu has finished with its event: the callback may delete this
            // action, its menu or the whole window.
            QMetaObject::invokeMethod(
                a, [mbh, iid] { RunMenuItem(mbh, iid); }, Qt::QueuedConnection);
        });
    }
}

// Finds the layout of a panel either in a directory or in a Qt resource file. Number 5 gives
// "p05.ui" and 123 gives "p123.ui", as two digits is a minimum. An empty result means that the
// source is missing or could not be registered; whether the layout itself is inside shows only
// when LoadPanel opens it.
QString layoutPath(const char* resourceFile, int resId) {
    QString file = QString::fromLocal8Bit(resourceFile);
    file.replace('\\', '/');
    QFileInfo fi(file);
    const QString name = QString("p%1.ui").arg(resId, 2, 10, QChar('0'));
    if (fi.isDir()) return fi.absoluteFilePath() + "/" + name;
    if (!fi.exists()) return {};
    // A resource file is registered once, under a root of its own, since different files may hold
    // the same panel numbers. The first gives paths such as ":/uir0/panels/p05.ui", the next uses
    // "/uir1". A failed registration is not remembered, so a later load tries again.
    static std::map<QString, QString> roots;
    const QString abs = fi.absoluteFilePath();
    auto it = roots.find(abs);
    if (it == roots.end()) {
        QString root = "/uir" + QString::number(roots.size());
        if (!QResource::registerResource(abs, root)) return {};
        it = roots.emplace(abs, root).first;
    }
    return ":" + it->second + "/panels/" + name;
}

}   // namespace

// Returns null for 0 or an unknown handle. The pointer must not be kept across anything that may
// discard the panel, callbacks included.
Panel* panel(int handle) {
    auto& p = panels();
    auto it = p.find(handle);
    return it == p.end() ? nullptr : it->second.get();
}

// A record whose widget is null counts as not found, so callers may use w without testing it. err
// is written only on failure, so a caller that reads it sets it beforehand.
Ctrl* ctrl(int ph, int control, int* err) {
    Panel* p = panel(ph);
    if (!p) {
        if (err) *err = UIEHandleInvalid;
        return nullptr;
    }
    auto it = p->ctrls.find(control);
    if (it == p->ctrls.end() || !it->second.w) {
        if (err) *err = UIECtrlNotFound;
        return nullptr;
    }
    return &it->second;
}

MenuBarRec* menuBar(int handle) {
    auto& m = menuBars();
    auto it = m.find(handle);
    return it == m.end() ? nullptr : it->second.get();
}

// Matches only a panel's window or the root of its layout; a control inside the panel gives null.
Panel* panelOfWidget(const QWidget* w) {
    for (auto& [h, p] : panels())
        if (p->window == w || p->content == w) return p.get();
    return nullptr;
}

// Returns the callback's result, or 0 when the control or the callback is missing. The callback
// may discard the panel, so a Ctrl or Panel pointer obtained before this call must be looked up
// again afterwards.
int fire(int ph, int control, int event, int d1, int d2) {
    Ctrl* c = ctrl(ph, control);
    if (!c || !c->cb) return 0;
    return c->cb(ph, control, event, c->cbData, d1, d2);
}

int firePanel(int ph, int event, int d1, int d2) {
    Panel* p = panel(ph);
    if (!p || !p->cb) return 0;
    return p->cb(ph, event, p->cbData, d1, d2);
}

QString fromUtf8(const char* text) { return QString::fromUtf8(text ? text : ""); }

// Turns the program's "__" marker into Qt's "&" and doubles real ampersands so that Qt shows them.
// "__Save & quit" becomes "&Save && quit"; a single underscore is kept, and "___x" becomes "&_x".
QString mnemonicText(const char* text) {
    QString s = fromUtf8(text);
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            out += "&&";
        } else if (s[i] == '_' && i + 1 < s.size() && s[i + 1] == '_') {
            out += '&';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The way back from Qt's form: "&Save && quit" becomes "__Save & quit". The pair is tested before
// the single ampersand, or "&&" would come out as two markers.
QString markerText(const QString& t) {
    QString out;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] == '&' && i + 1 < t.size() && t[i + 1] == '&') {
            out += '&';
            ++i;
        } else if (t[i] == '&') {
            out += "__";
        } else {
            out += t[i];
        }
    }
    return out;
}

// max counts UTF-8 bytes without the closing zero, so dest needs room for max + 1 bytes.
void copyOut(char* dest, const QString& text, int max) {
    QByteArray b = text.toUtf8().left(max);
    std::memcpy(dest, b.constData(), size_t(b.size()));
    dest[b.size()] = 0;
}

// Colours are packed as 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0. Bits above the low 24
// are ignored.
QColor toQColor(int rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
int fromQColor(const QColor& c) { return MakeColor(c.red(), c.green(), c.blue()); }

// Runs before the widget handles the press itself and returns false on all paths, so the widget
// still gets the event. Qt sends the second press of a double click as MouseButtonDblClick, so the
// callback sees a left click and then a left double click. Graphs are left out here.
bool EventFilter::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick) return false;
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() != Qt::LeftButton) return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || dynamic_cast<GraphWidget*>(w)) return false;
    for (auto& [h, p] : panels()) {
        for (auto& [id, c] : p->ctrls) {
            if (c.w == w) {
                if (!w->isEnabled()) return false;
                const int ph = h, cid = id;
                // The loop must end right after this call: the callback may load or discard
                // panels, and the iterators could then be stale.
                fire(ph, cid, e->type() == QEvent::MouseButtonDblClick ? EVENT_LEFT_DOUBLE_CLICK : EVENT_LEFT_CLICK);
                return false;
            }
        }
    }
    return false;
}

}   // namespace ui

using namespace ui;

// ---------------------------------------------------------------- callbacks by name
void RegisterCtrlCallback(const char* name, CtrlCallbackPtr fn) { table<CtrlCallbackPtr>()[name] = fn; }
// A second registration under the same name replaces the first. Names are looked up while a panel
// loads and the pointer is kept, so registration has to come before LoadPanel, and a later change
// does not reach panels already loaded.
void RegisterPanelCallback(const char* name, PanelCallbackPtr fn) { table<PanelCallbackPtr>()[name] = fn; }
void RegisterMenuCallback(const char* name, MenuCallbackPtr fn) { table<MenuCallbackPtr>()[name] = fn; }
// A null name is looked up as an empty one. find is used instead of [] so that asking for an
// unknown name does not add an entry.
CtrlCallbackPtr FindCtrlCallback(const char* name) {
    auto& t = table<CtrlCallbackPtr>();
    auto it = t.find(name ? name : "");
    return it == t.end() ? nullptr : it->second;
}
PanelCallbackPtr FindPanelCallback(const char* name) {
    auto& t = table<PanelCallbackPtr>();
    auto it = t.find(name ? name : "");
    return it == t.end() ? nullptr : it->second;
}
MenuCallbackPtr FindMenuCallback(const char* name) {
    auto& t = table<MenuCallbackPtr>();
    auto it = t.find(name ? name : "");
    return it == t.end() ? nullptr : it->second;
}

// Redraws numbers on all panels, for instance after numberLocale() starts giving another result.
// Numeric boxes with hasEntry set are skipped, so their text is left as it is.
void ui::refreshNumbers() {
    for (auto& [h, p] : panels())
        for (auto& [id, c] : p->ctrls) {
            if (!c.w) continue;
            if (c.kind == Kind::Numeric && !c.hasEntry) {
                static_cast<NumericBox*>(c.w.data())->refreshText();
            } else if (c.kind == Kind::Graph) {
                auto* g = static_cast<GraphWidget*>(c.w.data());
                g->setLocale(numberLocale());
                g->replot();
            }
        }
}

// ---------------------------------------------------------------- panels
int LoadPanel(int parentPanel, const char* resourceFile, int panelResourceId) {
    // LoadPanel works in a fixed order: build the layout, wrap it in a window, gather the
    // controls, register the panel, connect the signals and finally read the menus. Errors are
    // returned before a handle is taken, so a failed load uses up no number.
    InitUserInterface(nullptr, nullptr);
    const QString path = layoutPath(resourceFile ? resourceFile : "", panelResourceId);
    if (path.isEmpty()) {
        qCDebug(lcUi, "panel %d: layout resource %s not found", panelResourceId, resourceFile ? resourceFile : "");
        return UIEFileNotFound;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return UIEResourceNotFound;
    Loader loader;
    QWidget* root = loader.load(&f, nullptr);
    if (!root) {
        qCDebug(lcUi) << "panel" << panelResourceId << "layout not loaded:" << loader.errorString();
        return UIEResourceNotFound;
    }

    // A parent handle that matches no panel is not an error: the new panel simply becomes a window
    // of its own.
    Panel* parent = parentPanel ? panel(parentPanel) : nullptr;
    auto p = std::make_unique<Panel>();
    p->handle = nextPanelHandle++;
    p->resId = panelResourceId;
    p->parent = parent ? parentPanel : 0;
    p->content = root;

    auto* win = new PanelWindow(parent ? parent->window.data() : nullptr);
    win->handle = p->handle;
    win->setWindowTitle(root->windowTitle());
    // The window's life is tied to the panel table, and DiscardPanel deletes it. Closing must not.
    win->setAttribute(Qt::WA_DeleteOnClose, false);
    // Read before the root goes into the scroll area, which then controls its size.
    const QSize size = root->size();
    QMenuBar* bar = root->findChild<QMenuBar*>();
    auto* lay = new QVBoxLayout(win);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    if (bar) {
        // The bar moves from the layout's root to the window, so it stays in place while the
        // controls scroll. It also means that the search for controls below does not go through
        // the menus.
        bar->setParent(win);
        lay->setMenuBar(bar);
    }
    // A window smaller than its layout (a small screen) scrolls rather than cutting controls off. The layout's
    // size is the least the controls get, or the root's minimum size when the layout gives one (a window whose
    // controls follow its size).
    auto* scroll = new QScrollArea(win);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    root->setWindowFlags(Qt::Widget);
    // isEmpty is true if either dimension is zero, so a layout giving a minimum of 300 by 0 is
    // treated as giving none, and its full size becomes the minimum.
    if (root->minimumSize().isEmpty()) root->setMinimumSize(size);
    scroll->setWidget(root);
    lay->addWidget(scroll);
    root->show();
    // The menu bar takes its height from the window, so it is added: a 400 by 300 layout with a
    // bar 22 high gives a 400 by 322 window.
    win->resize(size.width(), size.height() + (bar ? bar->sizeHint().height() : 0));
    p->window = win;

    const QString pcb = root->property("callback").toString();
    if (!pcb.isEmpty()) {
        p->cb = FindPanelCallback(pcb.toUtf8().constData());
        if (!p->cb)
            qCWarning(lcUi) << "panel" << panelResourceId << "names callback" << pcb << "which resolves to nothing";
    }

    // Controls and their labels.
    std::map<int, QLabel*> labels;
    const auto widgets = root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        QVariant lf = w->property("labelFor");
        // A widget with labelFor is never taken as a control, even if it also has a ctrlId.
        if (lf.isValid()) {
            if (auto* l = qobject_cast<QLabel*>(w)) labels[lf.toInt()] = l;
            continue;
        }
        QVariant idv = w->property("ctrlId");
        if (!idv.isValid()) continue;
        Ctrl c;
        c.id = idv.toInt();
        c.w = w;
        c.kind = kindOf(w);
        const QString cb = w->property("callback").toString();
        if (!cb.isEmpty()) {
            c.cb = FindCtrlCallback(cb.toUtf8().constData());
            if (!c.cb)
                qCWarning(lcUi) << "panel" << panelResourceId << "control" << c.id << "names callback" << cb
                                << "which resolves to nothing";
        }
        // Two widgets with the same ctrlId share one record, and the later one found takes it
        // over.
        p->ctrls[c.id] = c;
    }
    // Done in a second pass because a label can be found before the control it belongs to. A label
    // for an unknown control is ignored.
    for (auto& [id, l] : labels)
        if (auto it = p->ctrls.find(id); it != p->ctrls.end()) it->second.label = l;
    // p is emptied by the move on the next line, so the panel is reached through this reference
    // from here on. Signals are connected only after the panel is in the table, since the handlers
    // find it by handle.
    Panel& pr = *p;
    panels()[p->handle] = std::move(p);
    for (auto& [id, c] : pr.ctrls) wireControl(pr, c);

    if (bar) {
        auto mb = std::make_unique<MenuBarRec>();
        // Set before collectMenus runs, which copies the handle into the handlers of the actions.
        mb->handle = nextMenuBarHandle++;
        mb->panel = pr.handle;
        mb->bar = bar;
        for (QAction* a : bar->actions()) {
            QMenu* m = a->menu();
            if (!m) continue;
            QVariant idv = m->property("menuId");
            int mid = idv.isValid() ? idv.toInt() : 0;
            if (!mid) {
                QString n = m->objectName();
                int i = n.size();
                while (i > 0 && n[i - 1].isDigit()) --i;
                if (i < n.size()) mid = n.mid(i).toInt();
            }
            // A top menu without a number gets no record of its own, but its items are still
            // collected.
            if (mid) {
                MenuItemRec r;
                r.action = a;
                r.menu = m;
                mb->items[mid] = r;
            }
            collectMenus(*mb, m, pr.handle);
        }
        pr.menuBar = mb->handle;
        menuBars()[mb->handle] = std::move(mb);
    }
    return pr.handle;
}

namespace {
// Keeps a window within its screen's available area: never larger, and, once placed, not past its edges.
void fitToScreen(QWidget* w) {
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect a = s->availableGeometry();
    // Title bar and borders, known once the window has been shown; a guess before that.
    QSize cadre = w->frameGeometry().size() - w->size();
    if (!w->isVisible() || cadre.isEmpty()) cadre = QSize(8, 32);
    // Kept to at least 1 so that a tiny screen area cannot produce a zero or negative size.
    const QSize max(std::max(1, a.width() - cadre.width()), std::max(1, a.height() - cadre.height()));
    QSize voulu = w->size();
    // Cut in one direction only, the window takes in the scroll bar that then shows, so as not to need the other.
    auto* zone = w->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    if (zone && zone->widget()) {
        const auto* bar = w->layout() ? w->layout()->menuBar() : nullptr;
        // What the window needs to show without scrolling: the content's minimum size plus the
        // menu bar's height.
        const QSize besoin = zone->widget()->minimumSize() + QSize(0, bar ? bar->sizeHint().height() : 0);
        const int barre = zone->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, zone);
        const bool coupeH = std::min(voulu.height(), max.height()) < besoin.height();
        const bool coupeL = std::min(voulu.width(), max.width()) < besoin.width();
        // With a 600 by 700 layout, 560 usable in height and a 16-wide scroll bar, only the height
        // is cut, so the width becomes 616. Without the extra 16, the vertical bar would cover
        // part of the width and force a horizontal one too.
        if (coupeH && !coupeL) voulu.setWidth(std::max(voulu.width(), besoin.width() + barre));
        if (coupeL && !coupeH) voulu.setHeight(std::max(voulu.height(), besoin.height() + barre));
    }
    voulu = voulu.boundedTo(max);
    if (voulu != w->size()) w->resize(voulu);
    // Qt sets WA_Moved once the window has been given a position. Before that the window system
    // chooses the place, and moving the window here would override it.
    if (w->testAttribute(Qt::WA_Moved)) {
        // The inner max keeps the upper limit from falling below the lower one, which std::clamp
        // does not allow. On an area from 0 to 1920, a window 800 wide with 8 of border can start
        // at 1112 at the furthest.
        const int x = std::clamp(w->x(), a.left(), std::max(a.left(), a.right() + 1 - w->width() - cadre.width()));
        const int y = std::clamp(w->y(), a.top(), std::max(a.top(), a.bottom() + 1 - w->height() - cadre.height()));
        if (x != w->x() || y != w->y()) w->move(x, y);
    }
}
}   // namespace

int CentrePanel(int ph) {
    Panel* p = panel(ph);
    if (!p) return UIEHandleInvalid;
    // Fitted first, because the centre depends on the final size.
    fitToScreen(p->window);
    QScreen* s = p->window->screen() ? p->window->screen() : QGuiApplication::primaryScreen();
    if (!s) return UIEHandleInvalid;
    const QRect a = s->availableGeometry();
    QSize cadre = p->window->frameGeometry().size() - p->window->size();
    if (!p->window->isVisible() || cadre.isEmpty()) cadre = QSize(8, 32);
    const QSize tout = p->window->size() + cadre;
    // On an area 1920 wide, an 800 window with 8 of border lands at 556. The max with 0 keeps the
    // top left corner inside the area when the window with its frame is larger. Moving also marks
    // the window as placed, so a later fitToScreen keeps it inside the edges.
    p->window->move(a.left() + std::max(0, (a.width() - tout.width()) / 2),
                    a.top() + std::max(0, (a.height() - tout.height()) / 2));
    return 0;
}

int DisplayPanel(int ph) {
    Panel* p = panel(ph);
    if (!p) return UIEHandleInvalid;
    fitToScreen(p->window);
    p->window->show();
    p->window->raise();
    p->window->activateWindow();
    // Timers run only once the panel is displayed. The isActive test matters when the panel is
    // already up: start() on a running timer would begin its interval again and delay the next
    // tick.
    for (auto& [id, c] : p->ctrls)
        if (c.kind == Kind::Timer && c.timer && c.timerEnabled && !c.timer->isActive()) c.timer->start();
    return 0;
}

namespace {
// Handles of the open popups, the top one last. A panel appears at most once, because InstallPopup
// checks first, and HidePanel takes it out, so no handle stays after its panel is discarded.
std::vector<int>& popupStack() {
    static std::vector<int> s;
    return s;
}
}   // namespace

// Works for a popup at whatever depth in the stack and for ordinary panels, which are simply not
// found there.
int HidePanel(int ph) {
    Panel* p = panel(ph);
    if (!p) return UIEHandleInvalid;
    auto& s = popupStack();
    for (auto it = s.begin(); it != s.end(); ++it) {
        if (*it == ph) {
            s.erase(it);
            break;
        }
    }
    // Hide first: a window made non-modal while shown stays in Qt's modal list and blocks the others.
    p->window->hide();
    // Cleared so that the next InstallPopup puts the focus on the first field again.
    p->focusChosen = false;
    p->window->setWindowModality(Qt::NonModal);
    for (auto& [id, c] : p->ctrls)
        if (c.kind == Kind::Timer && c.timer) c.timer->stop();
    return 0;
}

int DiscardPanel(int ph) {
    auto& all = panels();
    auto it = all.find(ph);
    if (it == all.end()) return UIEHandleInvalid;
    // Hiding comes first, while the panel can still be found by handle: it leaves the popup stack
    // and its timers stop.
    HidePanel(ph);
    for (auto& [h, p] : all)
        if (p->parent == ph && h != ph) p->parent = 0;
    if (it->second->menuBar) menuBars().erase(it->second->menuBar);
    // The window pointer is taken out before the erase destroys the Panel. The window is deleted
    // last, so that events raised by its destruction find no panel and call no callback.
    QWidget* w = it->second->window;
    all.erase(it);
    if (w) {
        // Child windows of this one belong to other panels: keep them alive.
        for (auto& [h, p] : all)
            if (p->window && p->window->parentWidget() == w) p->window->setParent(nullptr, p->window->windowFlags());
        delete w;
    }
    return 0;
}

namespace {
// The first control in Tab order that takes typing or a choice (not a button): where a popup opens.
QWidget* firstField(const Panel& p) {
    QWidget* content = p.content;
    if (!content) return nullptr;
    // Finds the control that a widget of the focus chain belongs to, which may be an inner part
    // such as the edit field of a spin box, and returns the control's own widget. Buttons give
    // null so that the search goes on; check boxes do count.
    auto field = [&p](QWidget* w) -> QWidget* {
        for (const auto& [id, c] : p.ctrls)
            if (c.w && (c.w == w || c.w->isAncestorOf(w)))
                return qobject_cast<QAbstractButton*>(c.w.data()) && !qobject_cast<QCheckBox*>(c.w.data()) ? nullptr
                                                                                                           : c.w.data();
        return nullptr;
    };
    // The focus chain is a ring that can lead outside the content, so such widgets are skipped and
    // the walk ends when it comes back to the content. In this loop, continue still evaluates the
    // while condition.
    QWidget* w = content;
    do {
        w = w->nextInFocusChain();
        if (w == content || !content->isAncestorOf(w) || !w->isVisibleTo(content) || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (QWidget* f = field(w)) return f;
    } while (w != content);
    return nullptr;
}
}   // namespace

int InstallPopup(int ph) {
    Panel* p = panel(ph);
    if (!p) return UIEHandleInvalid;
    auto& s = popupStack();
    // Installing a popup that is already open leaves its place in the stack and its focus
    // unchanged.
    for (int h : s)
        if (h == ph) return 0;
    s.push_back(ph);
    // Set before the window is shown, because Qt does not apply a change of modality to a window
    // already visible.
    p->window->setWindowModality(Qt::ApplicationModal);
    DisplayPanel(ph);
    if (!p->focusChosen)
        if (QWidget* w = firstField(*p)) {
            w->setFocus(Qt::TabFocusReason);
            // With the content selected, the user's first key replaces the old value.
            if (auto* n = qobject_cast<QAbstractSpinBox*>(w)) n->selectAll();
            if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        }
    return 0;
}

int RemovePopup(int removeAll) {
    // This is a reference to the stack itself. HidePanel removes the handle it is given, which is
    // what brings the loop below to its end.
    auto& s = popupStack();
    if (s.empty()) return 0;
    if (removeAll) {
        while (!s.empty()) HidePanel(s.back());
    } else {
        HidePanel(s.back());
    }
    return 0;
}

int GetPopupDepth() { return int(popupStack().size()); }
int GetTopPopup() { return popupStack().empty() ? 0 : popupStack().back(); }

int GetActivePanel() {
    QWidget* w = QApplication::activeWindow();
    // Gives 0 when the active window is not a panel, for example a message box.
    Panel* p = w ? panelOfWidget(w) : nullptr;
    return p ? p->handle : 0;
}

int GetPanelMenuBar(int ph) {
    Panel* p = panel(ph);
    return p ? p->menuBar : UIEHandleInvalid;
}

int SetPanelPos(int ph, int top, int left) {
    Panel* p = panel(ph);
    if (!p) return UIEHandleInvalid;
    // move takes x first, hence the swapped order. It also marks the window as placed, so a later
    // DisplayPanel keeps it within the screen.
    p->window->move(left, top);
    return 0;
}

int GetScreenArea(int ph, int* top, int* left, int* height, int* width) {
    Panel* p = panel(ph);
    if (!p) return UIEHandleInvalid;
    QScreen* s = p->window->screen() ? p->window->screen() : QGuiApplication::primaryScreen();
    if (!s) return UIEHandleInvalid;
    const QRect a = s->availableGeometry();
    // Each output may be null when the caller does not need it.
    if (top) *top = a.top();
    if (left) *left = a.left();
    if (height) *height = a.height();
    if (width) *width = a.width();
    return 0;
}

int SetPanelSize(int ph, int height, int width) {
    SetPanelAttribute(ph, ATTR_HEIGHT, height);
    return SetPanelAttribute(ph, ATTR_WIDTH, width);
}

// Height of the window above its controls: the menu bar, if any.
static int contentExtraHeight(Panel* p) {
    QMenuBar* bar = p->window->layout() ? qobject_cast<QMenuBar*>(p->window->layout()->menuBar()) : nullptr;
    return bar ? bar->sizeHint().height() : 0;
}

// The size attributes speak of the control area: a height of 300 with a menu bar 22 high makes the
// window 322 high. Each resize or move keeps the other dimension or coordinate as it is.
int SetPanelAttribute(int ph, int attribute, int value) {
    Panel* p = panel(ph);
    if (!p) return UIEHandleInvalid;
    switch (attribute) {
    case ATTR_WIDTH: p->window->resize(value, p->window->height()); return 0;
    case ATTR_HEIGHT: p->window->resize(p->window->width(), value + contentExtraHeight(p)); return 0;
    case ATTR_TOP: p->window->move(p->window->x(), value); return 0;
    case ATTR_LEFT: p->window->move(value, p->window->y()); return 0;
    case ATTR_VISIBLE: return value ? DisplayPanel(ph) : HidePanel(ph);
    case ATTR_BACKCOLOR: {
        QPalette pal = p->content->palette();
        pal.setColor(QPalette::Window, toQColor(value));
        p->content->setPalette(pal);
        // A child widget does not paint its own background by default, so the palette colour would
        // have no effect without this.
        p->content->setAutoFillBackground(true);
        return 0;
    }
    default: return UIEAttributeNotSupported;
    }
}

int SetPanelAttribute(int ph, int attribute, const char* value) {
    Panel* p = panel(ph);
    if (!p) return UIEHandleInvalid;
    if (attribute != ATTR_TITLE) return UIEAttributeNotSupported;
    p->window->setWindowTitle(fromUtf8(value));
    return 0;
}

int SetPanelCallbackData(int ph, void* callbackData) {
    Panel* p = panel(ph);
    if (!p) return UIEHandleInvalid;
    p->cbData = callbackData;
    return 0;
}

int GetPanelCallbackData(int ph, void** callbackData) {
    Panel* p = panel(ph);
    if (!p) return UIEHandleInvalid;
    *callbackData = p->cbData;
    return 0;
}

int SetCtrlCallbackData(int ph, int control, void* callbackData) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    c->cbData = callbackData;
    return 0;
}

int SetCtrlsCallbackData(int ph, CtrlCallbackPtr fn, void* callbackData) {
    Panel* p = panel(ph);
    if (!p) return UIEHandleInvalid;
    // The result is the number of controls changed, and 0 is not an error. A null fn matches
    // nothing, rather than the controls that have no callback.
    int n = 0;
    for (auto& [id, c] : p->ctrls)
        if (fn && c.cb == fn) {
            c.cbData = callbackData;
            ++n;
        }
    return n;
}

int GetCtrlCallbackData(int ph, int control, void** callbackData) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    *callbackData = c->cbData;
    return 0;
}

int GetPanelAttribute(int ph, int attribute, int* value) {
    Panel* p = panel(ph);
    if (!p) return UIEHandleInvalid;
    switch (attribute) {
    // Measured on the content, so the menu bar is left out. In a window smaller than the content's
    // minimum, the content keeps that minimum and scrolls, and this is the size reported.
    case ATTR_WIDTH: *value = p->content->width(); return 0;
    case ATTR_HEIGHT: *value = p->content->height(); return 0;
    case ATTR_TOP: *value = p->window->y(); return 0;
    case ATTR_LEFT: *value = p->window->x(); return 0;
    case ATTR_VISIBLE: *value = p->window->isVisible() ? 1 : 0; return 0;
    case ATTR_BACKCOLOR: *value = fromQColor(p->content->palette().color(QPalette::Window)); return 0;
    default: return UIEAttributeNotSupported;
    }
}

int GetPanelAttribute(int ph, int attribute, char* value) {
    Panel* p = panel(ph);
    if (!p) return UIEHandleInvalid;
    if (attribute != ATTR_TITLE) return UIEAttributeNotSupported;
    // The title is cut to 255 bytes plus the closing zero, so the caller's buffer needs 256.
    QByteArray t = p->window->windowTitle().toUtf8().left(255);
    std::memcpy(value, t.constData(), size_t(t.size()));
    value[t.size()] = 0;
    return 0;
}

QWidget* GetPanelWidget(int ph) {
    Panel* p = panel(ph);
    return p ? p->window.data() : nullptr;
}

QWidget* GetPanelContentWidget(int ph) {
    Panel* p = panel(ph);
    return p ? p->content.data() : nullptr;
}

QWidget* GetCtrlWidget(int ph, int control) {
    Ctrl* c = ctrl(ph, control);
    return c ? c->w.data() : nullptr;
}

int UserPanelEvent(int ph, int event) {
    // Tested here because firePanel gives 0 for an unknown handle, which could not be told from a
    // callback returning 0.
    Panel* p = panel(ph);
    if (!p) return UIEHandleInvalid;
    return firePanel(ph, event);
}

int UserPressKeys(int ph, const char* keys) {
    Panel* p = panel(ph);
    if (!p || !keys) return UIEHandleInvalid;
    // keys is in Qt's portable form, such as "Ctrl+S". Only the first combination is sent, even if
    // the text holds several.
    const QKeySequence seq(QString::fromUtf8(keys));
    if (seq.isEmpty()) return UIEInvalidArgument;
    QWidget* w = GetPanelWidget(ph);
    // Window shortcuts answer in the active window only.
    if (QApplication::activeWindow() != w->window()) QApplication::setActiveWindow(w->window());
    QWidget* target = w->focusWidget() ? w->focusWidget() : w;
    const QKeyCombination k = seq[0];
    // As a key from the window system: shortcuts first, then the widget with the focus.
    if (!qt_sendShortcutOverrideEvent(target, 0, k.key(), k.keyboardModifiers(), QString(), false, 1)) {
        // Sent only when the shortcut step did not use the key. The events carry no text, so this
        // can press Enter or Esc but does not type letters into a field.
        QKeyEvent press(QEvent::KeyPress, k.key(), k.keyboardModifiers());
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k.key(), k.keyboardModifiers());
        QCoreApplication::sendEvent(target, &release);
    }
    // A menu item chosen by its key runs from the queue: let it run before returning.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return 0;
}

QString MnemonicText(const char* text) { return ui::mnemonicText(text); }
