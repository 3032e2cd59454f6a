/*
 * Builds the menu bar from the flat list of menu items, and finds items by object name for the
 * pieces that wire, rename or hide them.
 */
#include "client/main/widgets/mainmenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "client/main/mainmenuitems.h"

void BuildMainMenu(QMenuBar* bar, QWidget* owner) {
    // The last menu opened at each depth; an item of level n goes into the menu at n-1. Example:
    // "File" (0), "Open>" (1), "Call" (2) puts Call into Open.
    QMenu* levels[8] = {nullptr};
    for (const TMainMenuItem& item : MainMenuItems()) {
        QString caption = QString::fromUtf8(item.caption);
        const QString name = QString::fromUtf8(item.name);
        if (item.level == 0) {
            levels[0] = bar->addMenu(caption);
            levels[0]->setObjectName(name);
            // The menu's action gets the name too, so FindMenuItem finds menus and sub-menus as
            // well as items.
            levels[0]->menuAction()->setObjectName(name);
            continue;
        }
        QMenu* parent = levels[item.level - 1];
        // An item whose parent level was never opened is dropped.
        if (!parent) continue;
        if (caption == QLatin1String("-")) {
            parent->addSeparator();
            continue;
        }
        if (caption.endsWith(QLatin1Char('>'))) {
            caption.chop(1);
            QMenu* sub = parent->addMenu(caption);
            sub->setObjectName(name);
            sub->menuAction()->setObjectName(name);
            levels[item.level] = sub;
            continue;
        }
        QAction* a = parent->addAction(caption);
        a->setObjectName(name);
        if (item.form[0]) a->setProperty("form", QString::fromUtf8(item.form));
    }
}

QAction* FindMenuItem(QWidget* owner, const QString& name) {
    // The first action of that name anywhere below owner, or null.
    for (QAction* a : owner->findChildren<QAction*>())
        if (a->objectName() == name) return a;
    return nullptr;
}

void SetItemsText(QWidget* owner, std::initializer_list<const char*> names, const QString& text) {
    for (const char* name : names)
        if (QAction* a = FindMenuItem(owner, QString::fromLatin1(name))) a->setText(text);
}

void SetItemsVisible(QWidget* owner, std::initializer_list<const char*> names, bool visible) {
    for (const char* name : names)
        if (QAction* a = FindMenuItem(owner, QString::fromLatin1(name))) a->setVisible(visible);
}

void FlipBar(QWidget* owner, bool& visible, QWidget* bar, const QString& name,
             std::initializer_list<const char*> toggles,
             std::initializer_list<const char*> withBar) {
    // The caption comes from the old state: a visible bar named "Toolbar" gets "Show Toolbar" as
    // it hides.
    SetItemsText(owner, toggles,
                 (visible ? QStringLiteral("Show ") : QStringLiteral("Hide ")) + name);
    visible = !visible;
    bar->setVisible(visible);
    SetItemsVisible(owner, withBar, visible);
}
