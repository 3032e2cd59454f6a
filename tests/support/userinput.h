// What a user does to a window, as events through the application (so that
// the programs' handler guard sees them as it sees a real user's): keys,
// typing, mouse clicks, choosing a menu item, the close box, and a timer
// running out. Keys and clicks go through Qt Test, as spontaneous events
// that shortcuts see first.
//
//   ChooseMenuItem(mainWindow, "miExit");
//   TypeText(form->EdPassword, "secret");
//   PressKey(form->EdPassword, Qt::Key_Return);
//   ClickOn(form->btOK);
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <Qt>

class QAction;
class QObject;
class QTimer;
class QWidget;

// Press and release of `key` with the given text (none unless given).
void PressKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = QString());
// The key on whatever has the keyboard focus (fails the test without one).
void PressKeyOnFocus(int key, const QString& text = QString(),
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// One key click per character.
void TypeText(QWidget* w, const QString& text);
// A left click at `at` (the middle when not given).
void ClickOn(QWidget* w, QPoint at = QPoint());
// A left double click at `at` (the middle when not given), with the
// presses and releases around it.
void DoubleClickOn(QWidget* w, QPoint at = QPoint());
// Opens the menu that holds the item named `itemName` (a child of owner)
// and presses Enter on the item.
void ChooseMenuItem(QWidget* owner, const QString& itemName);
// The same for an item found otherwise (one a program adds by its caption).
void ChooseMenuAction(QWidget* owner, QAction* item);
// Presses a menu item as assistive technology does, through the item's
// accessible interface in its menu (which acts past a modal window).
void PressAsAssistiveTechnology(QAction* item);
// The items of a menu bar (its menus and everything in them) that are
// enabled, by objectName.
QStringList EnabledMenuItems(QWidget* owner);
// The window manager's close box of a top-level window that is shown.
void PressCloseBox(QWidget* window);
// The timer's interval has passed (the timer must be running).
void TimerRunsOut(QTimer* timer);
