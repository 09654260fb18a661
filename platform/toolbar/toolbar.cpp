// Toolbar facility over QToolBar. Items are kept in position order; separators and
// placeholders count as positions.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

#include <map>
#include <memory>
#include <vector>

#include "platform/toolbar/toolbar.h"

namespace {

struct Item {
    int kind = kSeparator;
    QPointer<QAction> action;
    QPointer<QLabel> label;
    QPointer<QComboBox> ring;
    std::string description, value, image;
    int callbackType = kNoCallback;
    int menuItem = 0;
    CtrlCallbackPtr cb = nullptr;
    void* cbData = nullptr;
};

class Bar;

// Keeps the toolbar as wide as its panel.
class WidthFollower : public QObject {
public:
    QPointer<QToolBar> bar;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize && bar) {
            auto* w = static_cast<QWidget*>(o);
            bar->resize(w->width() - bar->x(), bar->sizeHint().height());
        }
        return false;
    }
};

struct Bar {
    int handle = 0;
    int panel = 0;
    int menuBar = 0;
    QPointer<QToolBar> tb;
    std::unique_ptr<WidthFollower> follower;
    std::vector<Item> items;
};

std::map<int, std::unique_ptr<Bar>>& bars() {
    static std::map<int, std::unique_ptr<Bar>> b;
    return b;
}
int nextHandle = 1;

Bar* bar(ToolbarType h) {
    auto it = bars().find(h);
    return it == bars().end() ? nullptr : it->second.get();
}

QString imagePath(const char* file) {
    QString f = QString::fromUtf8(file ? file : "");
    f.replace('\\', '/');
    if (f.isEmpty() || QFileInfo(f).isAbsolute()) return f;
    return QDir(QString::fromStdString(GetProjectDirectory())).filePath(f);
}

void run(int handle, int position, int entry = 0) {
    Bar* b = bar(handle);
    if (!b || position < 1 || position > int(b->items.size())) return;
    Item it = b->items[size_t(position - 1)];
    if (it.callbackType == kMenuCallback)
        RunMenuItem(b->menuBar, it.menuItem);
    else if (it.callbackType == kControlCallback && it.cb)
        it.cb(b->panel, position, EVENT_COMMIT, it.cbData, entry, 0);
}

int positionOf(Bar* b, const QAction* a) {
    for (size_t i = 0; i < b->items.size(); ++i)
        if (b->items[i].action == a) return int(i) + 1;
    return 0;
}

}   // namespace

int Toolbar_New(int parentPanel, int menuBar, const char* title, int top, int left, int, int, ToolbarType* newToolbar) {
    // Among the panel's controls, below the menu bar when there is one.
    QWidget* content = GetPanelContentWidget(parentPanel);
    if (!content) return UIEHandleInvalid;
    auto b = std::make_unique<Bar>();
    b->handle = nextHandle++;
    b->panel = parentPanel;
    b->menuBar = menuBar;
    b->tb = new QToolBar(QString::fromUtf8(title ? title : ""), content);
    b->tb->setMovable(false);
    b->tb->setFloatable(false);
    b->tb->move(left, top);
    b->tb->setIconSize(QSize(18, 18));
    b->follower = std::make_unique<WidthFollower>();
    b->follower->bar = b->tb;
    content->installEventFilter(b->follower.get());
    b->tb->resize(content->width() - left, b->tb->sizeHint().height());
    *newToolbar = b->handle;
    bars()[b->handle] = std::move(b);
    return 0;
}

int Toolbar_InsertItem(ToolbarType toolbar, int position, int itemType, int active, const char* description,
                       int callbackType, int menuItem, CtrlCallbackPtr controlCallback, void* callbackData,
                       const char* imageFile) {
    Bar* b = bar(toolbar);
    if (!b) return UIEHandleInvalid;
    const int n = int(b->items.size());
    if (position == END_OF_LIST || position > n) position = n + 1;
    if (position < 1) return UIEInvalidIndex;

    Item it;
    it.kind = itemType;
    it.description = description ? description : "";
    it.image = imageFile ? imageFile : "";
    it.callbackType = callbackType;
    it.menuItem = menuItem;
    it.cb = controlCallback;
    it.cbData = callbackData;

    QAction* before = position <= n ? b->items[size_t(position - 1)].action.data() : nullptr;
    QToolBar* tb = b->tb;
    QAction* a = nullptr;
    switch (itemType) {
    case kSeparator: a = tb->insertSeparator(before); break;
    case kCommandButton:
    case kToggleButton: {
        a = new QAction(tb);
        QPixmap pm(imagePath(imageFile));
        if (!pm.isNull())
            a->setIcon(QIcon(pm));
        else
            a->setText(QString::fromUtf8(description ? description : ""));
        a->setToolTip(QString::fromUtf8(description ? description : ""));
        a->setCheckable(itemType == kToggleButton);
        tb->insertAction(before, a);
        const int h = toolbar;
        QAction* self = a;
        // Queued: the callback may rebuild the toolbar, and must not delete the button whose
        // mouse release is still being handled.
        QObject::connect(
            a, &QAction::triggered, a,
            [h, self] {
                if (Bar* bb = bar(h)) run(h, positionOf(bb, self));
            },
            Qt::QueuedConnection);
        break;
    }
    case kText: {
        auto* l = new QLabel(tb);
        l->setTextFormat(Qt::PlainText);
        l->setContentsMargins(6, 0, 6, 0);
        it.label = l;
        a = tb->insertWidget(before, l);
        break;
    }
    case kRing: {
        auto* r = new QComboBox(tb);
        r->setToolTip(QString::fromUtf8(description ? description : ""));
        r->setAccessibleName(r->toolTip());
        r->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        it.ring = r;
        a = tb->insertWidget(before, r);
        const int h = toolbar;
        QAction* self = a;
        // Queued, as a button: the callback may rebuild the toolbar and this ring with it.
        QObject::connect(
            r, &QComboBox::activated, r,
            [h, self](int entry) {
                if (Bar* bb = bar(h)) run(h, positionOf(bb, self), entry);
            },
            Qt::QueuedConnection);
        break;
    }
    default:   // placeholder: a position without a control
        a = new QAction(tb);
        a->setVisible(false);
        tb->insertAction(before, a);
        break;
    }
    a->setEnabled(active != 0);
    it.action = a;
    b->items.insert(b->items.begin() + (position - 1), it);
    return 0;
}

int Toolbar_RemoveItem(ToolbarType toolbar, int position) {
    Bar* b = bar(toolbar);
    if (!b) return UIEHandleInvalid;
    const int n = int(b->items.size());
    if (position == END_OF_LIST) position = n;
    if (position < 1 || position > n) return UIEInvalidIndex;
    Item& it = b->items[size_t(position - 1)];
    if (it.action) {
        b->tb->removeAction(it.action);
        delete it.action.data();
    }
    b->items.erase(b->items.begin() + (position - 1));
    return 0;
}

int Toolbar_SetItemVal(ToolbarType toolbar, int position, const char* value) {
    Bar* b = bar(toolbar);
    if (!b) return UIEHandleInvalid;
    if (position < 1 || position > int(b->items.size())) return UIEInvalidIndex;
    Item& it = b->items[size_t(position - 1)];
    it.value = value ? value : "";
    if (it.label) {
        it.label->setText(QString::fromUtf8(it.value.c_str()));
        it.label->adjustSize();
    }
    return 0;
}

int Toolbar_SetRingItems(ToolbarType toolbar, int position, const std::vector<std::string>& entries, int shown) {
    Bar* b = bar(toolbar);
    if (!b) return UIEHandleInvalid;
    if (position < 1 || position > int(b->items.size())) return UIEInvalidIndex;
    Item& it = b->items[size_t(position - 1)];
    if (!it.ring) return UIEInvalidArgument;
    const QSignalBlocker muet(it.ring);
    it.ring->clear();
    for (const std::string& e : entries) it.ring->addItem(QString::fromUtf8(e.c_str()));
    it.ring->setCurrentIndex(shown >= 0 && shown < int(entries.size()) ? shown : -1);
    it.value = it.ring->currentText().toStdString();
    return 0;
}

int Toolbar_SetAttribute(ToolbarType toolbar, int attribute, int value) {
    Bar* b = bar(toolbar);
    if (!b) return UIEHandleInvalid;
    switch (attribute) {
    case TOOLBAR_ATTR_BUTTON_SIZE: b->tb->setIconSize(QSize(value, value)); return 0;
    case TOOLBAR_ATTR_STYLE_FLAGS:
        // 2: flat buttons that raise under the mouse (QToolBar's own look).
        b->tb->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return 0;
    default: return UIEAttributeNotSupported;
    }
}

int Toolbar_Display(ToolbarType toolbar) {
    Bar* b = bar(toolbar);
    if (!b) return UIEHandleInvalid;
    QWidget* content = b->tb->parentWidget();
    b->tb->resize(content->width() - b->tb->x(), b->tb->sizeHint().height());
    b->tb->show();
    b->tb->raise();
    return 0;
}

int Toolbar_DimItem(ToolbarType toolbar, int position, int dim) {
    Bar* b = bar(toolbar);
    if (!b) return UIEHandleInvalid;
    if (position < 1 || position > int(b->items.size())) return UIEInvalidIndex;
    Item& it = b->items[size_t(position - 1)];
    if (it.action) it.action->setEnabled(!dim);
    return 0;
}

int Toolbar_Discard(ToolbarType toolbar) {
    auto it = bars().find(toolbar);
    if (it == bars().end()) return UIEHandleInvalid;
    Bar* b = it->second.get();
    if (b->tb) {
        if (QWidget* content = b->tb->parentWidget()) content->removeEventFilter(b->follower.get());
        delete b->tb.data();
    }
    bars().erase(it);
    return 0;
}

int Toolbar_GetNumItems(ToolbarType toolbar) {
    Bar* b = bar(toolbar);
    return b ? int(b->items.size()) : UIEHandleInvalid;
}

int Toolbar_GetItemInfo(ToolbarType toolbar, int position, int* itemType, std::string* description, int* dimmed,
                        std::string* value, std::string* imageFile) {
    Bar* b = bar(toolbar);
    if (!b) return UIEHandleInvalid;
    if (position < 1 || position > int(b->items.size())) return UIEInvalidIndex;
    const Item& it = b->items[size_t(position - 1)];
    if (itemType) *itemType = it.kind;
    if (description) *description = it.description;
    if (dimmed) *dimmed = it.action && !it.action->isEnabled() ? 1 : 0;
    if (value) *value = it.ring ? it.ring->currentText().toStdString() : it.value;
    if (imageFile) *imageFile = it.image;
    return 0;
}

int Toolbar_ClickItem(ToolbarType toolbar, int position) {
    Bar* b = bar(toolbar);
    if (!b) return UIEHandleInvalid;
    if (position < 1 || position > int(b->items.size())) return UIEInvalidIndex;
    Item& it = b->items[size_t(position - 1)];
    if (!it.action || !it.action->isEnabled()) return UIEInvalidArgument;
    if (it.kind == kToggleButton) it.action->setChecked(!it.action->isChecked());
    run(toolbar, position);
    return 0;
}

int Toolbar_GetRingItems(ToolbarType toolbar, int position, std::vector<std::string>* entries, int* shown) {
    Bar* b = bar(toolbar);
    if (!b) return UIEHandleInvalid;
    if (position < 1 || position > int(b->items.size())) return UIEInvalidIndex;
    const Item& it = b->items[size_t(position - 1)];
    if (!it.ring) return UIEInvalidArgument;
    if (entries) {
        entries->clear();
        for (int i = 0; i < it.ring->count(); ++i) entries->push_back(it.ring->itemText(i).toStdString());
    }
    if (shown) *shown = it.ring->currentIndex();
    return 0;
}

int Toolbar_ChooseRingItem(ToolbarType toolbar, int position, int entry) {
    Bar* b = bar(toolbar);
    if (!b) return UIEHandleInvalid;
    if (position < 1 || position > int(b->items.size())) return UIEInvalidIndex;
    Item& it = b->items[size_t(position - 1)];
    if (!it.ring || !it.ring->isEnabled() || entry < 0 || entry >= it.ring->count()) return UIEInvalidArgument;
    it.ring->setCurrentIndex(entry);
    it.value = it.ring->currentText().toStdString();
    run(toolbar, position, entry);
    return 0;
}
