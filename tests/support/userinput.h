// What a user does to a window, as events through the application (so that
// the programs' handler guard sees them as it sees a real user's): keys,
// typing, choosing a menu item, the close box, and a timer running out.
//
//   ChooseMenuItem(mainWindow, "miExit");
//   PressKey(form->EdPassword, Qt::Key_Return);
#pragma once

#include <QString>
#include <Qt>

class QObject;
class QTimer;
class QWidget;

void PressKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = QString());
// One key press per character.
void TypeText(QWidget* w, const QString& text);
// Opens the menu that holds the item named `itemName` (a child of owner)
// and presses Enter on the item.
void ChooseMenuItem(QWidget* owner, const QString& itemName);
// The window manager's close box of a top-level window that is shown.
void PressCloseBox(QWidget* window);
// The timer's interval has passed (the timer must be running).
void TimerRunsOut(QTimer* timer);
