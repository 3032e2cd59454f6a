/*
 * Each helper turns one user action into events for a widget, mostly through Qt Test. The menu
 * helpers first find a QMenu that shows the action. A missing item or menu throws
 * std::runtime_error, while a missing focus widget only fails the current test.
 */
#include "tests/support/userinput.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QWindow>
#include <functional>
#include <stdexcept>

void PressKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key(key), text, modifiers);
}

void PressKeyOnFocus(int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    // Without a focused widget the test is marked failed but keeps running, and no key is sent.
    QWidget* target = QApplication::focusWidget();
    if (!target) {
        ADD_FAILURE() << "no control has the keyboard focus";
        return;
    }
    PressKey(target, key, modifiers, text);
}

void TypeText(QWidget* w, const QString& text) { QTest::keyClicks(w, text); }

void ClickOn(QWidget* w, QPoint at) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at); }

// What a window gets from a real double click: a click, then a second
// press that the double click follows, then its release.
void DoubleClickOn(QWidget* w, QPoint at) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
}

void ChooseMenuItem(QWidget* owner, const QString& itemName) {
    QAction* item = owner->findChild<QAction*>(itemName);
    if (!item) throw std::runtime_error(("no menu item " + itemName).toStdString());
    ChooseMenuAction(owner, item);
}

void ChooseMenuAction(QWidget* owner, QAction* item) {
    // The action's parent is tried first; otherwise the first QMenu among the widgets that show
    // the action is used.
    auto* menu = qobject_cast<QMenu*>(item->parent());
    // A window built from a .ui file owns its actions; the menu only shows them.
    for (QObject* shownIn : item->associatedObjects())
        if (!menu) menu = qobject_cast<QMenu*>(shownIn);
    if (!menu) throw std::runtime_error(("no menu shows " + item->text()).toStdString());
    // Opening the menu at the owner's top-left corner makes it visible, so that Return on the
    // active item triggers the action the way a user's choice does.
    menu->popup(owner->mapToGlobal(QPoint(0, 0)));
    menu->setActiveAction(item);
    PressKey(menu, Qt::Key_Return);
    // Hiding the menu afterwards closes the popup in case the triggered action left it open.
    menu->hide();
}

void PressAsAssistiveTechnology(QAction* item) {
    for (QObject* shownIn : item->associatedObjects()) {
        auto* menu = qobject_cast<QMenu*>(shownIn);
        // Menus without an accessible interface are skipped; the first menu whose accessible
        // children include the item is the one pressed.
        QAccessibleInterface* list = menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
        if (!list) continue;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* child = list->child(i);
            if (!child || child->object() != item) continue;
            QAccessibleActionInterface* press = child->actionInterface();
            if (!press) throw std::runtime_error("the menu item cannot be pressed");
            press->doAction(QAccessibleActionInterface::pressAction());
            return;
        }
    }
    // Also reached when the item is shown in no menu at all.
    throw std::runtime_error(("no menu shows " + item->text()).toStdString());
}

QStringList EnabledMenuItems(QWidget* owner) {
    QStringList enabled;
    // The walk is recursive through submenus, and a std::function is needed because a lambda
    // cannot call itself. Disabled menus are still walked: a disabled "File" menu holding an
    // enabled "miExit" adds only "miExit". An item without an objectName is listed by its text.
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->isSeparator()) continue;
            if (a->isEnabled())
                enabled << (a->objectName().isEmpty() ? a->text() : a->objectName());
            if (a->menu()) walk(a->menu()->actions());
        }
    };
    for (QMenuBar* bar : owner->findChildren<QMenuBar*>()) walk(bar->actions());
    return enabled;
}

void PressCloseBox(QWidget* window) {
    if (!window->windowHandle()) throw std::runtime_error("the window is not shown");
    // Closing the QWindow rather than the widget takes the path of a close request from outside
    // the widget.
    window->windowHandle()->close();
}

void TimerRunsOut(QTimer* timer) {
    if (!timer->isActive()) throw std::runtime_error("the timer is not running");
    // Sending a timer event with the timer's own id makes the timer fire at once, as it would when
    // its interval ends.
    QTimerEvent event(timer->timerId());
    QApplication::sendEvent(timer, &event);
}
