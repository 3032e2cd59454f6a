/*
 * Fixes the size of a module window and of the MDI sub-window frame around it.
 */
#include "client/users/modulewindow.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace {
QMdiSubWindow* FrameOf(QWidget* window) {
    return qobject_cast<QMdiSubWindow*>(window->parentWidget());
}
}  // namespace

void FixModuleWindowFrame(QWidget* window) {
    // Each side takes the larger of hint and current size: a hint of 300x200 and a size of 400x150
    // give 400x200.
    window->setFixedSize(window->sizeHint().expandedTo(window->size()));
    QMdiSubWindow* frame = FrameOf(window);
    if (!frame) return;
    frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    frame->adjustSize();
    frame->setFixedSize(frame->size());
}
