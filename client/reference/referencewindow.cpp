/*
 * Frees direct child widgets on request and, once, loads the saved layout through the host.
 */
#include "client/reference/referencewindow.h"

#include <QShowEvent>

#include "client/calls/callwindowhost.h"

void TReferenceWindow::DeleteControls() {
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TReferenceWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show triggered by the program loads the layout; window-system shows are
    // ignored.
    if (shown_ || event->spontaneous()) return;
    shown_ = true;
    if (host_) host_->LoadFormDesign(this);
}
