// Control values and attributes, rings, lists and tables.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ui/engine_p.h"
#include "platform/ui/widgets_p.h"

using namespace ui;

// ---------------------------------------------------------------- numbers shown
namespace {
char mark = '.';
}   // namespace

namespace ui {
QString shownNumber(QString cText) {
    if (mark != '.') cText.replace(QLatin1Char('.'), QLatin1Char(mark));
    return cText;
}

double readNumber(const QString& text, bool* ok) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble(ok);
}

QLocale numberLocale() {
    if (mark == '.') return QLocale::c();
    QLocale l(QLocale::German);   // a decimal comma; no group separators are shown
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}
}   // namespace ui

void SetDecimalMark(char m) {
    mark = m == ',' ? ',' : '.';
    refreshNumbers();
}

char GetDecimalMark() { return mark; }

std::string FormatNumber(double value, const char* conversion) {
    char b[64];
    std::snprintf(b, sizeof b, conversion ? conversion : "%g", value);
    return shownNumber(QString::fromUtf8(b)).toStdString();
}

// ---------------------------------------------------------------- widgets
NumericBox::NumericBox(QWidget* parent) : QDoubleSpinBox(parent) {
    setLocale(QLocale::c());
    setKeyboardTracking(false);
    QDoubleSpinBox::setDecimals(15);
}

QString NumericBox::textFromValue(double value) const {
    return shownNumber(QLocale::c().toString(value, 'f', precision).remove(QLocale::c().groupSeparator()));
}

double NumericBox::valueFromText(const QString& text) const {
    if (typedEntry) return value();   // the program reads and checks the text itself
    QString t = text;
    t.remove(prefix()).remove(suffix());
    return readNumber(t);
}

QValidator::State NumericBox::validate(QString& text, int&) const {
    if (typedEntry) return QValidator::Acceptable;
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty() || t == "-" || t == "+" || t == "." || t == "-." || t == "+.") return QValidator::Intermediate;
    bool ok = false;
    readNumber(t, &ok);
    return ok ? QValidator::Acceptable : QValidator::Invalid;
}

void NumericBox::deliverTyped() {
    if (!typedEntry || !lineEdit()->isModified()) return;
    const QString t = lineEdit()->text();
    lineEdit()->setModified(false);
    if (onTyped) onTyped(t);
}

void NumericBox::keyPressEvent(QKeyEvent* e) {
    const bool entree = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (entree && typedEntry && lineEdit()->isModified()) {
        deliverTyped();
        e->ignore();   // Enter also reaches the panel's default control, as for other fields
        return;
    }
    QDoubleSpinBox::keyPressEvent(e);
}

void NumericBox::focusOutEvent(QFocusEvent* e) {
    const bool modifie = typedEntry && lineEdit()->isModified();
    const QString t = lineEdit()->text();
    QDoubleSpinBox::focusOutEvent(e);
    if (!typedEntry) return;
    lineEdit()->setText(t);   // the base class showed the value again: a refused entry stays
    if (modifie) {
        lineEdit()->setModified(true);
        deliverTyped();
    }
}

void NumericBox::showEvent(QShowEvent* e) {
    const QString t = lineEdit()->text();
    QDoubleSpinBox::showEvent(e);
    if (typedEntry) lineEdit()->setText(t);   // the base class showed the value again: a text set stays
}

int ListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(labels.size()); }
QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= labels.size()) return {};
    if (role == Qt::DisplayRole) return labels[index.row()];
    return {};
}
void ListModel::resetAll(QVector<QString> l) {
    beginResetModel();
    labels = std::move(l);
    endResetModel();
}
void ListModel::insertAt(int row, const QString& s) {
    beginInsertRows({}, row, row);
    labels.insert(row, s);
    endInsertRows();
}
void ListModel::replaceAt(int row, const QString& s) {
    labels[row] = s;
    emit dataChanged(index(row), index(row));
}
void ListModel::removeAt(int row, int count) {
    beginRemoveRows({}, row, row + count - 1);
    labels.remove(row, count);
    endRemoveRows();
}

namespace ui {

static void showNumeric(Ctrl& c) {
    auto* n = static_cast<NumericBox*>(c.w.data());
    const QSignalBlocker b(n);
    n->precision = c.isInt ? 0 : c.precision;
    n->typedEntry = c.typedEntry;
    if (c.typedEntry)
        n->setRange(-1e300, 1e300);   // the program checks the limits of what is typed
    else
        n->setRange(c.min, c.max);
    n->setValue(c.value);
    if (c.hasEntry)
        n->showText(c.entry);
    else
        n->refreshText();
}

// What the user typed (or the arrows gave): shown as it is, then value-changed and commit.
static void typedText(int ph, int id, const QString& t) {
    Ctrl* c = ctrl(ph, id);
    if (!c) return;
    c->entry = t;
    c->hasEntry = true;
    showNumeric(*c);
    fire(ph, id, EVENT_VAL_CHANGED);
    fire(ph, id, EVENT_COMMIT);
}

void setupNumeric(Panel& p, Ctrl& c) {
    auto* n = static_cast<NumericBox*>(c.w.data());
    c.isInt = n->property("zIsInt").toBool();
    c.typedEntry = n->property("typedEntry").toBool();
    // The layout's "decimals" is the shown precision (15 means the layout gave none).
    c.precision = c.isInt ? 0 : (n->decimals() >= 15 ? 2 : n->decimals());
    c.min = n->minimum();
    c.max = n->maximum();
    c.value = n->value();
    c.incr = n->singleStep();
    n->setDecimals(15);
    showNumeric(c);
    const int ph = p.handle, id = c.id;
    n->onTyped = [ph, id](const QString& t) { typedText(ph, id, t); };
    QObject::connect(n, QOverload<double>::of(&QDoubleSpinBox::valueChanged), n, [ph, id](double v) {
        Ctrl* cc = ctrl(ph, id);
        if (!cc) return;
        if (cc->typedEntry) {   // an arrow step: a value like a typed one, for the program to check
            typedText(ph, id, shownNumber(QString::number(cc->isInt ? std::round(v) : v, 'g', 15)));
            return;
        }
        if (cc->isInt) v = std::round(v);
        v = std::clamp(v, cc->min, cc->max);
        cc->value = v;
        fire(ph, id, EVENT_VAL_CHANGED);
        fire(ph, id, EVENT_COMMIT);
    });
}

}   // namespace ui

static int setValue(int ph, int control, double v, const QString* s) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    QWidget* w = c->w;
    switch (c->kind) {
    case Kind::Numeric:
        if (s && c->typedEntry) {   // a text shown as typed, the value kept
            c->entry = *s;
            c->hasEntry = true;
            showNumeric(*c);
            return 0;
        }
        if (s) return UIEInvalidArgument;
        if (std::isnan(v)) return UIEInvalidArgument;
        c->value = c->isInt ? std::trunc(v) : v;
        if (!c->typedEntry) c->value = std::clamp(c->value, c->min, c->max);
        c->hasEntry = false;
        showNumeric(*c);
        return 0;
    case Kind::Ring: {
        if (s) return UIEInvalidArgument;
        for (size_t i = 0; i < c->items.size(); ++i) {
            if (c->items[i].value == v) {
                c->current = int(i);
                const QSignalBlocker b(w);
                static_cast<QComboBox*>(w)->setCurrentIndex(int(i));
                return 0;
            }
        }
        return UIEValueIsNotInList;
    }
    case Kind::List: {
        if (s) return UIEInvalidArgument;
        for (size_t i = 0; i < c->items.size(); ++i) {
            if (c->items[i].value == v) return SetCtrlIndex(ph, control, int(i));
        }
        return UIEValueIsNotInList;
    }
    case Kind::Tabs:
        if (s) return UIEInvalidArgument;
        return SetCtrlIndex(ph, control, int(v));
    case Kind::Toggle:
    case Kind::Check: {
        const QSignalBlocker b(w);
        static_cast<QAbstractButton*>(w)->setChecked(v != 0);
        return 0;
    }
    case Kind::String: {
        const QSignalBlocker b(w);
        static_cast<QLineEdit*>(w)->setText(s ? *s : shownNumber(QString::number(v)));
        return 0;
    }
    case Kind::Text: static_cast<QLabel*>(w)->setText(s ? *s : shownNumber(QString::number(v))); return 0;
    case Kind::Button:
        if (s) static_cast<QPushButton*>(w)->setText(*s);
        return 0;
    default: return UIEAttributeNotSupported;
    }
}

int SetCtrlVal(int panel, int control, int value) { return setValue(panel, control, value, nullptr); }
int SetCtrlVal(int panel, int control, double value) { return setValue(panel, control, value, nullptr); }
int SetCtrlVal(int panel, int control, const char* value) {
    QString s = fromUtf8(value);
    return setValue(panel, control, 0, &s);
}

static int getNumber(int ph, int control, double* out) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    switch (c->kind) {
    case Kind::Numeric: *out = c->value; return 0;
    case Kind::Ring:
    case Kind::List:
        if (c->current < 0 || c->current >= int(c->items.size())) return UIEInvalidIndex;
        *out = c->items[size_t(c->current)].value;
        return 0;
    case Kind::Tabs:
        if (c->current < 0) return UIEInvalidIndex;
        *out = c->current;
        return 0;
    case Kind::Toggle:
    case Kind::Check: *out = static_cast<QAbstractButton*>(c->w.data())->isChecked() ? 1 : 0; return 0;
    case Kind::String: *out = readNumber(static_cast<QLineEdit*>(c->w.data())->text()); return 0;
    case Kind::Text: *out = readNumber(static_cast<QLabel*>(c->w.data())->text()); return 0;
    default: return UIEAttributeNotSupported;
    }
}

int GetCtrlVal(int panel, int control, double* value) { return getNumber(panel, control, value); }
int GetCtrlVal(int panel, int control, int* value) {
    double d = 0;
    int r = getNumber(panel, control, &d);
    if (r == 0) *value = int(std::trunc(d));
    return r;
}

static int getText(int ph, int control, QString* out) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    switch (c->kind) {
    case Kind::Numeric:   // typed entry: the text typed, else the value in full
        if (!c->typedEntry) return UIEAttributeNotSupported;
        *out = c->hasEntry ? c->entry : QString::number(c->value, 'g', 17);
        return 0;
    case Kind::String: *out = static_cast<QLineEdit*>(c->w.data())->text(); return 0;
    case Kind::Text: *out = static_cast<QLabel*>(c->w.data())->text(); return 0;
    case Kind::Button: *out = static_cast<QPushButton*>(c->w.data())->text(); return 0;
    case Kind::Ring:
    case Kind::List:
    case Kind::Tabs:
        if (c->current < 0 || c->current >= int(c->items.size())) return UIEInvalidIndex;
        *out = c->items[size_t(c->current)].label;
        return 0;
    default: return UIEAttributeNotSupported;
    }
}

int GetCtrlVal(int panel, int control, char* value) {
    QString s;
    int r = getText(panel, control, &s);
    if (r) return r;
    copyOut(value, s, 1023);
    return 0;
}

int GetCtrlVal(int panel, int control, std::string* value) {
    QString s;
    int r = getText(panel, control, &s);
    if (r == 0) *value = s.toStdString();
    return r;
}

static void setBg(QWidget* w, int rgb) {
    QPalette pal = w->palette();
    if (rgb == VAL_DEFAULT_COLOR) {
        const QPalette def = QApplication::palette(w);
        for (auto r : {QPalette::Base, QPalette::Button, QPalette::Window}) pal.setColor(r, def.color(r));
        w->setPalette(pal);
        w->setProperty("zBg", QVariant());
        return;
    }
    pal.setColor(QPalette::Base, toQColor(rgb));
    pal.setColor(QPalette::Button, toQColor(rgb));
    pal.setColor(QPalette::Window, toQColor(rgb));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    w->setProperty("zBg", rgb);
}

int SetCtrlAttribute(int ph, int control, int attribute, int value) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    QWidget* w = c->w;
    switch (attribute) {
    case ATTR_DIMMED:
        w->setEnabled(!value);
        if (c->label) c->label->setEnabled(!value);
        return 0;
    case ATTR_VISIBLE:
        if (c->kind == Kind::Timer) return 0;
        w->setVisible(value != 0);
        if (c->label) c->label->setVisible(value != 0);
        return 0;
    case ATTR_TOP: {
        int dy = value - w->y();
        w->move(w->x(), value);
        if (c->label) c->label->move(c->label->x(), c->label->y() + dy);
        return 0;
    }
    case ATTR_LEFT: {
        int dx = value - w->x();
        w->move(value, w->y());
        if (c->label) c->label->move(c->label->x() + dx, c->label->y());
        return 0;
    }
    case ATTR_WIDTH: w->resize(value, w->height()); return 0;
    case ATTR_HEIGHT: w->resize(w->width(), value); return 0;
    case ATTR_MIN_VALUE:
    case ATTR_MAX_VALUE:
    case ATTR_INCR_VALUE: return SetCtrlAttribute(ph, control, attribute, double(value));
    case ATTR_PRECISION:
        if (c->kind != Kind::Numeric) return UIEAttributeNotSupported;
        c->precision = std::clamp(value, 0, 15);
        showNumeric(*c);
        return 0;
    case ATTR_CTRL_MODE:
        c->mode = value;
        if (c->kind == Kind::Numeric)
            static_cast<NumericBox*>(w)->setReadOnly(value == VAL_INDICATOR);
        else if (c->kind == Kind::String)
            static_cast<QLineEdit*>(w)->setReadOnly(value == VAL_INDICATOR);
        else
            w->setAttribute(Qt::WA_TransparentForMouseEvents, value == VAL_INDICATOR);
        if (c->kind == Kind::Numeric)
            static_cast<NumericBox*>(w)->setButtonSymbols(value == VAL_INDICATOR ? QAbstractSpinBox::NoButtons
                                                                                 : QAbstractSpinBox::UpDownArrows);
        return 0;
    case ATTR_TEXT_BGCOLOR: setBg(w, value); return 0;
    case ATTR_TYPED_ENTRY:
        if (c->kind != Kind::Numeric) return UIEAttributeNotSupported;
        c->typedEntry = value != 0;
        c->hasEntry = false;
        showNumeric(*c);
        return 0;
    case ATTR_TEXT_COLOR: {
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, toQColor(value));
        pal.setColor(QPalette::Text, toQColor(value));
        pal.setColor(QPalette::ButtonText, toQColor(value));
        w->setPalette(pal);
        w->setProperty("zFg", value);
        return 0;
    }
    case ATTR_ENABLED:
        if (c->kind != Kind::Timer) return UIEAttributeNotSupported;
        c->timerEnabled = value != 0;
        if (!value)
            c->timer->stop();
        else if (Panel* p = ui::panel(ph); p && p->window && p->window->isVisible())
            c->timer->start();
        return 0;
    case ATTR_CTRL_VAL: return SetCtrlVal(ph, control, value);
    default: return UIEAttributeNotSupported;
    }
}

int SetActiveCtrl(int ph, int control) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    if (Panel* p = ui::panel(ph)) p->focusChosen = true;
    c->w->setFocus(Qt::OtherFocusReason);
    if (auto* n = qobject_cast<QAbstractSpinBox*>(c->w.data()))
        n->selectAll();
    else if (auto* e = qobject_cast<QLineEdit*>(c->w.data()))
        e->selectAll();
    return 0;
}

int SetCtrlAttribute(int ph, int control, int attribute, double value) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    switch (attribute) {
    case ATTR_MIN_VALUE:
    case ATTR_MAX_VALUE:
        if (c->kind != Kind::Numeric) return UIEAttributeNotSupported;
        if (attribute == ATTR_MIN_VALUE)
            c->min = value;
        else
            c->max = value;
        if (c->min > c->max) {
            if (attribute == ATTR_MIN_VALUE)
                c->max = c->min;
            else
                c->min = c->max;
        }
        if (!c->typedEntry) c->value = std::clamp(c->value, c->min, c->max);
        showNumeric(*c);
        return 0;
    case ATTR_INCR_VALUE:
        if (c->kind != Kind::Numeric) return UIEAttributeNotSupported;
        c->incr = value;
        static_cast<NumericBox*>(c->w.data())->setSingleStep(value);
        return 0;
    case ATTR_INTERVAL:
        if (c->kind != Kind::Timer) return UIEAttributeNotSupported;
        c->interval = value;
        c->timer->setInterval(std::max(1, int(value * 1000)));
        return 0;
    default: return SetCtrlAttribute(ph, control, attribute, int(value));
    }
}

int SetCtrlAttribute(int ph, int control, int attribute, const char* value) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    if (attribute == ATTR_TOOLTIP_TEXT) {
        c->w->setToolTip(fromUtf8(value));
        return 0;
    }
    if (attribute != ATTR_LABEL_TEXT) return UIEAttributeNotSupported;
    QString t = mnemonicText(value);
    if (c->label) {
        c->label->setText(t);
        c->label->setTextFormat(Qt::PlainText);
        c->label->adjustSize();
        return 0;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(c->w)) {
        b->setText(t);
        return 0;
    }
    if (auto* l = qobject_cast<QLabel*>(c->w)) {
        l->setText(fromUtf8(value));
        return 0;
    }
    c->w->setToolTip(fromUtf8(value));
    return 0;
}

int GetCtrlAttribute(int ph, int control, int attribute, int* value) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    QWidget* w = c->w;
    switch (attribute) {
    case ATTR_DIMMED: *value = w->isEnabled() ? 0 : 1; return 0;
    case ATTR_VISIBLE: *value = w->isVisibleTo(w->parentWidget()) ? 1 : 0; return 0;
    case ATTR_TOP: *value = w->y(); return 0;
    case ATTR_LEFT: *value = w->x(); return 0;
    case ATTR_WIDTH: *value = w->width(); return 0;
    case ATTR_HEIGHT: *value = w->height(); return 0;
    case ATTR_PRECISION: *value = c->precision; return 0;
    case ATTR_TYPED_ENTRY: *value = c->typedEntry ? 1 : 0; return 0;
    case ATTR_CTRL_MODE: *value = c->mode; return 0;
    case ATTR_TEXT_BGCOLOR:
        *value =
            w->property("zBg").isValid() ? w->property("zBg").toInt() : fromQColor(w->palette().color(QPalette::Base));
        return 0;
    case ATTR_TEXT_COLOR:
        *value = w->property("zFg").isValid() ? w->property("zFg").toInt()
                                              : fromQColor(w->palette().color(QPalette::WindowText));
        return 0;
    case ATTR_ENABLED:
        if (c->kind != Kind::Timer) return UIEAttributeNotSupported;
        *value = c->timerEnabled ? 1 : 0;
        return 0;
    case ATTR_MIN_VALUE: *value = int(c->min); return 0;
    case ATTR_MAX_VALUE: *value = int(c->max); return 0;
    case ATTR_CTRL_VAL: return GetCtrlVal(ph, control, value);
    default: return UIEAttributeNotSupported;
    }
}

int GetCtrlAttribute(int ph, int control, int attribute, double* value) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    switch (attribute) {
    case ATTR_MIN_VALUE: *value = c->min; return 0;
    case ATTR_MAX_VALUE: *value = c->max; return 0;
    case ATTR_INCR_VALUE: *value = c->incr; return 0;
    case ATTR_INTERVAL: *value = c->interval; return 0;
    default: {
        int i = 0;
        int r = GetCtrlAttribute(ph, control, attribute, &i);
        if (r == 0) *value = i;
        return r;
    }
    }
}

int GetCtrlAttribute(int ph, int control, int attribute, char* value) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    if (attribute == ATTR_TOOLTIP_TEXT) {
        copyOut(value, c->w->toolTip(), 1023);
        return 0;
    }
    if (attribute != ATTR_LABEL_TEXT) return UIEAttributeNotSupported;
    QString t;
    if (c->label)
        t = c->label->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(c->w))
        t = b->text();
    else if (auto* l = qobject_cast<QLabel*>(c->w))
        t = l->text();
    // Back to the "__x" form for mnemonics.
    const QString out = markerText(t);
    copyOut(value, out, 1023);
    return 0;
}

// ---------------------------------------------------------------- rings and lists
static ListModel* modelOf(Ctrl* c) {
    auto* v = static_cast<QListView*>(c->w.data());
    return static_cast<ListModel*>(v->model());
}

static bool isList(const Ctrl* c) { return c->kind == Kind::Ring || c->kind == Kind::List || c->kind == Kind::Tabs; }

static QTabBar* tabsOf(Ctrl* c) { return c->kind == Kind::Tabs ? static_cast<QTabBar*>(c->w.data()) : nullptr; }

static int insertItem(int ph, int control, int index, const char* label, double value) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    if (!isList(c)) return UIEAttributeNotSupported;
    const int n = int(c->items.size());
    if (index < 0 || index > n) index = n;
    const QString text = fromUtf8(label);
    c->items.insert(c->items.begin() + index, ListItem{text, value});
    if (c->kind == Kind::Ring) {
        auto* cb = static_cast<QComboBox*>(c->w.data());
        const QSignalBlocker b(cb);
        cb->insertItem(index, text);
        if (c->current < 0)
            c->current = 0;
        else if (index <= c->current && n > 0)
            ++c->current;
        cb->setCurrentIndex(c->current);
    } else if (QTabBar* t = tabsOf(c)) {
        const QSignalBlocker b(t);
        t->insertTab(index, text);
        c->current = c->current < 0 ? 0 : index <= c->current && n > 0 ? c->current + 1 : c->current;
        t->setCurrentIndex(c->current);
    } else {
        modelOf(c)->insertAt(index, text);
        if (c->current < 0)
            c->current = 0;
        else if (index <= c->current && n > 0)
            ++c->current;
    }
    return 0;
}

int InsertListItem(int panel, int control, int index, const char* label, int value) {
    return insertItem(panel, control, index, label, value);
}
int InsertListItem(int panel, int control, int index, const char* label, double value) {
    return insertItem(panel, control, index, label, value);
}

static int replaceItem(int ph, int control, int index, const char* label, double value) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    if (!isList(c)) return UIEAttributeNotSupported;
    if (index < 0 || index >= int(c->items.size())) return UIEInvalidIndex;
    const QString text = fromUtf8(label);
    c->items[size_t(index)] = ListItem{text, value};
    if (c->kind == Kind::Ring) {
        auto* cb = static_cast<QComboBox*>(c->w.data());
        const QSignalBlocker b(cb);
        cb->setItemText(index, text);
    } else if (QTabBar* t = tabsOf(c)) {
        t->setTabText(index, text);
    } else {
        modelOf(c)->replaceAt(index, text);
    }
    return 0;
}

int ReplaceListItem(int panel, int control, int index, const char* label, int value) {
    return replaceItem(panel, control, index, label, value);
}
int ReplaceListItem(int panel, int control, int index, const char* label, double value) {
    return replaceItem(panel, control, index, label, value);
}

int DeleteListItem(int ph, int control, int index, int count) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    if (!isList(c)) return UIEAttributeNotSupported;
    const int n = int(c->items.size());
    if (n == 0) return 0;
    if (index < 0 || index >= n) return UIEInvalidIndex;
    if (count < 0 || index + count > n) count = n - index;
    if (count == 0) return 0;
    c->items.erase(c->items.begin() + index, c->items.begin() + index + count);
    if (c->kind == Kind::Ring) {
        auto* cb = static_cast<QComboBox*>(c->w.data());
        const QSignalBlocker b(cb);
        for (int i = 0; i < count; ++i) cb->removeItem(index);
    } else if (QTabBar* t = tabsOf(c)) {
        const QSignalBlocker b(t);
        for (int i = 0; i < count; ++i) t->removeTab(index);
    } else {
        modelOf(c)->removeAt(index, count);
    }
    const int left = int(c->items.size());
    if (left == 0)
        c->current = -1;
    else if (c->current >= index + count)
        c->current -= count;
    else if (c->current >= index)
        c->current = std::min(index, left - 1);
    if (c->kind == Kind::Ring && c->current >= 0) {
        const QSignalBlocker b(c->w);
        static_cast<QComboBox*>(c->w.data())->setCurrentIndex(c->current);
    }
    if (QTabBar* t = tabsOf(c); t && c->current >= 0) {
        const QSignalBlocker b(t);
        t->setCurrentIndex(c->current);
    }
    return 0;
}

int ClearListCtrl(int panel, int control) { return DeleteListItem(panel, control, 0, -1); }

int GetNumListItems(int ph, int control, int* count) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    *count = int(c->items.size());
    return 0;
}

int GetCtrlIndex(int ph, int control, int* index) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    if (!isList(c)) return UIEAttributeNotSupported;
    *index = c->current;
    return 0;
}

int SetCtrlIndex(int ph, int control, int index) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    if (index < 0 || index >= int(c->items.size())) return UIEInvalidIndex;
    c->current = index;
    const QSignalBlocker b(c->w);
    if (c->kind == Kind::Ring) {
        static_cast<QComboBox*>(c->w.data())->setCurrentIndex(index);
    } else if (c->kind == Kind::List) {
        auto* v = static_cast<QListView*>(c->w.data());
        const QSignalBlocker b2(v->selectionModel());
        v->setCurrentIndex(v->model()->index(index, 0));
    } else if (QTabBar* t = tabsOf(c)) {
        t->setCurrentIndex(index);
    }
    return 0;
}

static const ListItem* itemAt(int ph, int control, int index, int* err) {
    Ctrl* c = ctrl(ph, control, err);
    if (!c) return nullptr;
    if (index < 0 || index >= int(c->items.size())) {
        *err = UIEInvalidIndex;
        return nullptr;
    }
    return &c->items[size_t(index)];
}

int GetLabelFromIndex(int ph, int control, int index, char* label) {
    int err = 0;
    const ListItem* it = itemAt(ph, control, index, &err);
    if (!it) return err;
    copyOut(label, it->label, 1023);
    return 0;
}

int GetValueFromIndex(int ph, int control, int index, double* value) {
    int err = 0;
    const ListItem* it = itemAt(ph, control, index, &err);
    if (!it) return err;
    *value = it->value;
    return 0;
}

int GetValueFromIndex(int ph, int control, int index, int* value) {
    double d = 0;
    int r = GetValueFromIndex(ph, control, index, &d);
    if (r == 0) *value = int(d);
    return r;
}

int SetListItems(int ph, int control, const std::vector<std::string>& labels) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    if (c->kind != Kind::List) return UIEAttributeNotSupported;
    QVector<QString> l;
    l.reserve(qsizetype(labels.size()));
    c->items.clear();
    c->items.reserve(labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        QString s = QString::fromUtf8(labels[i].data(), qsizetype(labels[i].size()));
        l.push_back(s);
        c->items.push_back(ListItem{s, double(i)});
    }
    modelOf(c)->resetAll(std::move(l));
    c->current = labels.empty() ? -1 : 0;
    return 0;
}

// ---------------------------------------------------------------- tables
static QTableWidgetItem* cellItem(Ctrl* c, Point cell, bool create) {
    auto* t = static_cast<QTableWidget*>(c->w.data());
    const int row = cell.y - 1, col = cell.x - 1;
    if (row < 0 || col < 0 || row >= t->rowCount() || col >= t->columnCount()) return nullptr;
    QTableWidgetItem* it = t->item(row, col);
    if (!it && create) {
        it = new QTableWidgetItem;
        t->setItem(row, col, it);
    }
    return it;
}

static QTableWidgetItem* tableCell(int ph, int control, Point cell, Ctrl** c, int* err) {
    *c = ctrl(ph, control, err);
    if (!*c) return nullptr;
    if ((*c)->kind != Kind::Table) {
        *err = UIEAttributeNotSupported;
        return nullptr;
    }
    QTableWidgetItem* it = cellItem(*c, cell, true);
    if (!it) *err = UIEInvalidIndex;
    return it;
}

int SetTableCellVal(int ph, int control, Point cell, const char* value) {
    int err = 0;
    Ctrl* c = nullptr;
    QTableWidgetItem* it = tableCell(ph, control, cell, &c, &err);
    if (!it) return err;
    it->setText(fromUtf8(value));
    return 0;
}

int SetTableCellVal(int ph, int control, Point cell, int value) {
    return SetTableCellVal(ph, control, cell, std::to_string(value).c_str());
}

int GetTableCellVal(int ph, int control, Point cell, char* value) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    if (c->kind != Kind::Table) return UIEAttributeNotSupported;
    auto* t = static_cast<QTableWidget*>(c->w.data());
    if (cell.y < 1 || cell.x < 1 || cell.y > t->rowCount() || cell.x > t->columnCount()) return UIEInvalidIndex;
    QTableWidgetItem* it = cellItem(c, cell, false);
    copyOut(value, (it ? it->text() : QString()), 1023);
    return 0;
}

int SetTableCellAttribute(int ph, int control, Point cell, int attribute, int value) {
    int err = 0;
    Ctrl* c = nullptr;
    QTableWidgetItem* it = tableCell(ph, control, cell, &c, &err);
    if (!it) return err;
    switch (attribute) {
    case ATTR_CELL_MODE: {
        c->cellMode[{cell.x, cell.y}] = value;
        Qt::ItemFlags f = it->flags();
        if (value == VAL_INDICATOR)
            f &= ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        else
            f |= Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        it->setFlags(f);
        return 0;
    }
    case ATTR_CELL_DIMMED: {
        Qt::ItemFlags f = it->flags();
        if (value)
            f &= ~Qt::ItemIsEnabled;
        else
            f |= Qt::ItemIsEnabled;
        it->setFlags(f);
        return 0;
    }
    case ATTR_TEXT_BGCOLOR:
    case ATTR_TEXT_BGCOLOR_CELL: it->setBackground(toQColor(value)); return 0;
    case ATTR_TEXT_COLOR: it->setForeground(toQColor(value)); return 0;
    default: return UIEAttributeNotSupported;
    }
}

int GetTableCellAttribute(int ph, int control, Point cell, int attribute, int* value) {
    int err = 0;
    Ctrl* c = nullptr;
    QTableWidgetItem* it = tableCell(ph, control, cell, &c, &err);
    if (!it) return err;
    switch (attribute) {
    case ATTR_CELL_MODE: {
        auto m = c->cellMode.find({cell.x, cell.y});
        *value = m == c->cellMode.end() ? VAL_HOT : m->second;
        return 0;
    }
    case ATTR_CELL_DIMMED: *value = (it->flags() & Qt::ItemIsEnabled) ? 0 : 1; return 0;
    case ATTR_TEXT_BGCOLOR:
    case ATTR_TEXT_BGCOLOR_CELL:
        *value = it->background().style() == Qt::NoBrush ? 0xFFFFFF : fromQColor(it->background().color());
        return 0;
    case ATTR_TEXT_COLOR:
        *value = it->foreground().style() == Qt::NoBrush ? 0 : fromQColor(it->foreground().color());
        return 0;
    default: return UIEAttributeNotSupported;
    }
}

int GetActiveTableCell(int ph, int control, Point* cell) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    *cell = c->activeCell;
    return 0;
}

int SetActiveTableCell(int ph, int control, Point cell) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    c->activeCell = cell;
    if (c->kind == Kind::Table) {   // the cell shown current too; (0, 0): none
        auto* t = static_cast<QTableWidget*>(c->w.data());
        const QSignalBlocker b(t);
        if (cell.x >= 1 && cell.y >= 1 && cell.y <= t->rowCount() && cell.x <= t->columnCount())
            t->setCurrentCell(cell.y - 1, cell.x - 1);
        else
            t->setCurrentCell(-1, -1);
    }
    return 0;
}

// ---------------------------------------------------------------- acting as a user
int UserSetCtrlVal(int ph, int control, double value) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    if (!c->w->isEnabled() || c->mode == VAL_INDICATOR) return UIEInvalidArgument;
    if (c->kind == Kind::Numeric && c->typedEntry) {   // as if typed in full
        c->entry = QString::number(c->isInt ? std::round(value) : value, 'g', 17);
        c->hasEntry = true;
        showNumeric(*c);
    } else if (c->kind == Kind::Numeric) {
        c->value = std::clamp(c->isInt ? std::round(value) : value, c->min, c->max);
        showNumeric(*c);
    } else if (c->kind == Kind::Ring) {
        // value is the item's value, as a user picks an item.
        int r = SetCtrlVal(ph, control, value);
        if (r) return r;
    } else {
        int r = SetCtrlVal(ph, control, value);
        if (r) return r;
    }
    fire(ph, control, EVENT_VAL_CHANGED);
    fire(ph, control, EVENT_COMMIT);
    return 0;
}

int UserSetCtrlVal(int ph, int control, const char* value) {
    int r = SetCtrlVal(ph, control, value);
    if (r) return r;
    fire(ph, control, EVENT_VAL_CHANGED);
    fire(ph, control, EVENT_COMMIT);
    return 0;
}

int UserClickCtrl(int ph, int control) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    if (!c->w->isEnabled()) return UIEInvalidArgument;
    if (c->kind == Kind::Table) return UserClickTableCell(ph, control, c->activeCell);
    if (c->kind == Kind::List) {
        fire(ph, control, EVENT_COMMIT);
        return 0;
    }
    fire(ph, control, EVENT_LEFT_CLICK);
    if (c->kind == Kind::Toggle || c->kind == Kind::Check) {
        auto* b = static_cast<QAbstractButton*>(c->w.data());
        const QSignalBlocker bl(b);
        b->setChecked(!b->isChecked());
        fire(ph, control, EVENT_VAL_CHANGED);
    }
    if (c->kind == Kind::Button || c->kind == Kind::Toggle || c->kind == Kind::Check) fire(ph, control, EVENT_COMMIT);
    return 0;
}

int UserClickTableCell(int ph, int control, Point cell) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    if (c->kind != Kind::Table) return UIEAttributeNotSupported;
    auto* t = static_cast<QTableWidget*>(c->w.data());
    if (cell.y < 1 || cell.x < 1 || cell.y > t->rowCount() || cell.x > t->columnCount()) return UIEInvalidIndex;
    auto m = c->cellMode.find({cell.x, cell.y});
    if (m != c->cellMode.end() && m->second == VAL_INDICATOR) return 0;   // not clickable
    c->activeCell = cell;
    fire(ph, control, EVENT_LEFT_CLICK, cell.y, cell.x);
    fire(ph, control, EVENT_COMMIT, cell.y, cell.x);
    return 0;
}

int UserTimerTick(int ph, int control) {
    int err = 0;
    Ctrl* c = ctrl(ph, control, &err);
    if (!c) return err;
    if (c->kind != Kind::Timer) return UIEAttributeNotSupported;
    if (!c->timerEnabled) return 0;
    fire(ph, control, EVENT_TIMER_TICK);
    return 0;
}

// ---------------------------------------------------------------- tab bars
TabsWidget::TabsWidget(QWidget* parent) : QTabBar(parent) {
    setDrawBase(true);
    setExpanding(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideMiddle);
}

void TabsWidget::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton ? tabAt(e->position().toPoint()) : -1;
    pressAt_ = e->position().toPoint();
    QTabBar::mousePressEvent(e);
}

void TabsWidget::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (pressed_ >= 0 && (e->buttons() & Qt::LeftButton) && !rect().contains(at) &&
        (at - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
        const int index = pressed_;
        pressed_ = -1;
        auto* drag = new QDrag(this);
        drag->setMimeData(NewTabDragData(index));
        drag->setPixmap(grab(tabRect(index)));
        drag->exec(Qt::CopyAction);
        return;
    }
    QTabBar::mouseMoveEvent(e);
}

QMimeData* NewTabDragData(int index) {
    auto* m = new QMimeData;
    m->setData(QString::fromLatin1(TAB_DRAG_MIME), QByteArray::number(index));
    return m;
}

int TabDragIndex(const QMimeData* data) {
    if (!data || !data->hasFormat(QString::fromLatin1(TAB_DRAG_MIME))) return -1;
    bool ok = false;
    const int i = data->data(QString::fromLatin1(TAB_DRAG_MIME)).toInt(&ok);
    return ok && i >= 0 ? i : -1;
}
