// Menu bars: texts, check marks, dimming, items added at run time.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <cstring>

#include "platform/ui/engine_p.h"

using namespace ui;

// Shared lookup for the attribute calls and NewMenuItem. A failure returns null and sets *err;
// success leaves *err alone. An entry without an action counts as not found, so callers may use
// r->action unchecked. The pointer dies when the item is erased.
static MenuItemRec* item(int menuBarHandle, int id, int* err) {
    MenuBarRec* mb = menuBar(menuBarHandle);
    if (!mb) {
        *err = UIEHandleInvalid;
        return nullptr;
    }
    auto it = mb->items.find(id);
    if (it == mb->items.end() || !it->second.action) {
        *err = UIEMenuItemNotFound;
        return nullptr;
    }
    return &it->second;
}

int SetMenuBarAttribute(int menuBarHandle, int id, int attribute, int value) {
    int err = 0;
    MenuItemRec* r = item(menuBarHandle, id, &err);
    if (!r) return err;
    switch (attribute) {
    case ATTR_CHECKED:
        // A check mark needs a checkable action, so that comes first; value 0 leaves the item
        // checkable but unmarked. setChecked emits toggled, not triggered, so the item's callback
        // does not run.
        r->action->setCheckable(true);
        r->action->setChecked(value != 0);
        return 0;
    case ATTR_DIMMED:
    case ATTR_MENU_DIMMED: r->action->setEnabled(!value); return 0;
    default: return UIEAttributeNotSupported;
    }
}

int SetMenuItemCallbackData(int menuBarHandle, int id, void* callbackData) {
    int err = 0;
    MenuItemRec* r = item(menuBarHandle, id, &err);
    if (!r) return err;
    r->cbData = callbackData;
    return 0;
}

// Gives new data to the items whose callback is fn and returns how many there were. A null fn
// matches nothing, although items added without a callback hold null too.
int SetMenuItemsCallbackData(int menuBarHandle, MenuCallbackPtr fn, void* callbackData) {
    MenuBarRec* mb = menuBar(menuBarHandle);
    if (!mb) return UIEHandleInvalid;
    int n = 0;
    for (auto& [id, r] : mb->items)
        if (fn && r.cb == fn) {
            r.cbData = callbackData;
            ++n;
        }
    return n;
}

int SetMenuBarAttribute(int menuBarHandle, int id, int attribute, const char* value) {
    int err = 0;
    MenuItemRec* r = item(menuBarHandle, id, &err);
    if (!r) return err;
    if (attribute != ATTR_MENU_NAME) return UIEAttributeNotSupported;
    const QString t = mnemonicText(value);
    r->action->setText(t);
    if (r->menu) r->menu->setTitle(t);
    return 0;
}

int GetMenuBarAttribute(int menuBarHandle, int id, int attribute, int* value) {
    int err = 0;
    MenuItemRec* r = item(menuBarHandle, id, &err);
    if (!r) return err;
    switch (attribute) {
    case ATTR_CHECKED: *value = r->action->isChecked() ? 1 : 0; return 0;
    case ATTR_DIMMED:
    case ATTR_MENU_DIMMED: *value = r->action->isEnabled() ? 0 : 1; return 0;
    default: return UIEAttributeNotSupported;
    }
}

int GetMenuBarAttribute(int menuBarHandle, int id, int attribute, char* value) {
    int err = 0;
    MenuItemRec* r = item(menuBarHandle, id, &err);
    if (!r) return err;
    if (attribute != ATTR_MENU_NAME) return UIEAttributeNotSupported;
    const QString t = r->action->text();
    const QString out = markerText(t);
    copyOut(value, out, 1023);
    return 0;
}

int NewMenuItem(int menuBarHandle, int menuId, const char* itemName, int beforeItem, int shortcutKey,
                MenuCallbackPtr callback, void* callbackData) {
    int err = 0;
    MenuItemRec* m = item(menuBarHandle, menuId, &err);
    if (!m) return err;
    if (!m->menu) return UIEMenuItemNotFound;
    MenuBarRec* mb = menuBar(menuBarHandle);
    int id = 0;
    // Ids run from 100 to 255, 156 values, and the search starts at nextId and wraps: with nextId
    // 254, k = 0, 1, 2 tries 254, 255, 100. Id 0 means none was free.
    for (int k = 0; k < 156 && !id; ++k) {
        int cand = 100 + (mb->nextId - 100 + k) % 156;
        if (!mb->items.count(cand)) id = cand;
    }
    if (!id) return UIEOutOfMemory;
    // Moving on past the id just given puts off the reuse of a discarded one.
    mb->nextId = id + 1 > 255 ? 100 : id + 1;
    QAction* before = nullptr;
    if (beforeItem > 0) {
        auto it = mb->items.find(beforeItem);
        if (it != mb->items.end()) before = it->second.action;
    }
    auto* a = new QAction(mnemonicText(itemName), m->menu);
    // beforeItem may belong to another menu or not exist; the new item then goes to the end
    // without an error.
    if (before && m->menu->actions().contains(before))
        m->menu->insertAction(before, a);
    else
        m->menu->addAction(a);
    MenuItemRec r;
    r.action = a;
    r.cb = callback;
    r.cbData = callbackData;
    // The slot below captures handle and id, not pointers, so RunMenuItem looks both up again when
    // the queued call arrives.
    mb->items[id] = r;
    // Queued, as for layout items: a recent-file item's callback rebuilds the recent items.
    QObject::connect(
        a, &QAction::triggered, a, [menuBarHandle, id] { RunMenuItem(menuBarHandle, id); }, Qt::QueuedConnection);
    return id;
}

int DiscardMenuItem(int menuBarHandle, int id) {
    MenuBarRec* mb = menuBar(menuBarHandle);
    if (!mb) return UIEHandleInvalid;
    auto it = mb->items.find(id);
    if (it == mb->items.end()) return UIEMenuItemNotFound;
    // Deleting the action takes it off its menu and drops a queued trigger still waiting for it. A
    // null action does no harm here, so a leftover entry can be erased too.
    delete it->second.action.data();
    mb->items.erase(it);
    return 0;
}

int RunMenuItem(int menuBarHandle, int id) {
    MenuBarRec* mb = menuBar(menuBarHandle);
    if (!mb) return UIEHandleInvalid;
    auto it = mb->items.find(id);
    if (it == mb->items.end()) return UIEMenuItemNotFound;
    // Works on a copy, because the callback may discard this very item and so erase the entry.
    MenuItemRec r = it->second;
    if (r.cb) r.cb(menuBarHandle, id, r.cbData, mb->panel);
    return 0;
}

int UserSelectMenuItem(int menuBarHandle, int id) {
    MenuBarRec* mb = menuBar(menuBarHandle);
    if (!mb) return UIEHandleInvalid;
    auto it = mb->items.find(id);
    if (it == mb->items.end() || !it->second.action) return UIEMenuItemNotFound;
    if (!itemChoosable(it->second.action)) return UIEInvalidArgument;
    return RunMenuItem(menuBarHandle, id);
}

// Climbs from the action to the menu that holds it, then to that menu's own action: an enabled
// item in a disabled submenu is not choosable. The walk ends at the outermost menu, or after eight
// levels at the latest.
bool ui::itemChoosable(QAction* a) {
    for (int depth = 0; a && depth < 8; ++depth) {
        if (!a->isEnabled()) return false;
        QAction* up = nullptr;
        for (QObject* o : a->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(o)) up = menu->menuAction();
        a = up;
    }
    return true;
}
