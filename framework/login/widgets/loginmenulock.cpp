#include "framework/login/widgets/loginmenulock.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// The bar's menus, their items and the items of their sub-menus.
void CollectItems(const QList<QAction*>& actions, QList<QAction*>& out) {
    for (QAction* a : actions) {
        out << a;
        if (QMenu* menu = a->menu()) CollectItems(menu->actions(), out);
    }
}

}  // namespace

TLoginMenuLock::TLoginMenuLock(QMenuBar* bar, QObject* parent) : QObject(parent) {
    QList<QAction*> actions;
    if (bar) CollectItems(bar->actions(), actions);
    for (QAction* a : actions) {
        // A hidden item cannot be reached, and reads as disabled while
        // hidden whatever its own state: it is left as it is.
        if (!a->isVisible()) continue;
        items_.append({a, a->isEnabled()});
        a->setEnabled(false);
    }
}

void TLoginMenuLock::Release() {
    if (!held_) return;
    held_ = false;
    for (const TLockedItem& item : items_)
        if (item.action) item.action->setEnabled(item.enabled);
    items_.clear();
}
