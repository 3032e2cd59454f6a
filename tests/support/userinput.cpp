#include "tests/support/userinput.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QTimerEvent>
#include <QWindow>
#include <stdexcept>

void PressKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &release);
}

void TypeText(QWidget* w, const QString& text) {
    for (const QChar c : text) PressKey(w, 0, Qt::NoModifier, QString(c));
}

void ChooseMenuItem(QWidget* owner, const QString& itemName) {
    QAction* item = owner->findChild<QAction*>(itemName);
    auto* menu = item ? qobject_cast<QMenu*>(item->parent()) : nullptr;
    if (!menu) throw std::runtime_error(("no menu item " + itemName).toStdString());
    menu->popup(owner->mapToGlobal(QPoint(0, 0)));
    menu->setActiveAction(item);
    PressKey(menu, Qt::Key_Return);
    menu->hide();
}

void PressCloseBox(QWidget* window) {
    if (!window->windowHandle()) throw std::runtime_error("the window is not shown");
    window->windowHandle()->close();
}

void TimerRunsOut(QTimer* timer) {
    if (!timer->isActive()) throw std::runtime_error("the timer is not running");
    QTimerEvent event(timer->timerId());
    QApplication::sendEvent(timer, &event);
}
