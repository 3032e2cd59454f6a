// What the main window does to all of its module windows at once: close them
// (each asks its own questions), drop their unsaved edits at a forced
// shutdown, and line the minimised ones up along the bottom; and the room a
// new one opens with.
//
//   if (!CloseModuleWindows(mdi)) event->ignore();   // one refused to close
#pragma once

#include <QSize>
#include <QStringList>

class QMdiArea;
class QMdiSubWindow;

// Closes the module windows one by one; false as soon as one stays open.
bool CloseModuleWindows(QMdiArea* area);
// Cancels every record being edited or inserted in the module windows (the
// navigators give back their record locks); returns the titles of the
// windows whose changes were dropped.
QStringList DropOpenEdits(QMdiArea* area);
// Places the minimised module windows side by side along the bottom of the
// area, from the left, in rows upwards when one row is full.
void ArrangeIcons(QMdiArea* area);
// Gives a new module window's frame the room of the window's form size,
// within the area where the area has a size of its own.
void FitFrameToForm(QMdiArea* area, QMdiSubWindow* frame, QSize formSize);
