/*
 * Carries out the main window's actions on all of its module windows at once through a QMdiArea's
 * list of sub-windows, as free functions that keep no state between calls. Closing lets each
 * window refuse, dropping edits works through the Cancel button of every form's navigators, and
 * the last two only move and resize frames.
 */
#include "client/main/widgets/mdiwindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "framework/databinding/datasource.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "platform/odbc/dataset.h"

bool CloseModuleWindows(QMdiArea* area) {
    // Stops at the first refusal: windows before it are already closed, and those after it are
    // left open.
    for (QMdiSubWindow* sub : area->subWindowList())
        if (!sub->close()) return false;
    return true;
}

QStringList DropOpenEdits(QMdiArea* area) {
    QStringList dropped;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        QWidget* form = sub->widget();
        if (!form) continue;
        bool any = false;
        // A form may hold several navigators, and each one in edit or insert is cancelled, but the
        // form is listed only once.
        for (Tswdbnavigator* nav : form->findChildren<Tswdbnavigator*>()) {
            TDataSource* source = nav->DataSource();
            TOEDataSet* data = source ? source->DataSet() : nullptr;
            if (!data || !data->Active()) continue;
            const auto state = data->GetState();
            if (state != TOEDataSet::dsEdit && state != TOEDataSet::dsInsert) continue;
            nav->ClickButton(snbCancel);
            any = true;
        }
        if (any)
            dropped << (form->windowTitle().isEmpty() ? form->objectName() : form->windowTitle());
    }
    return dropped;
}

void ArrangeIcons(QMdiArea* area) {
    const QRect room = area->viewport()->rect();
    int x = 0;
    // Starts one past the viewport's last row, so the first row sits flush with the bottom.
    // Example: a 300-wide area with 160-wide icons puts the second icon on a new row one icon
    // height up, since 160 + 160 > 300; the x > 0 test keeps an icon wider than the area from
    // opening an empty row.
    int bottom = room.bottom() + 1;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized()) continue;
        const QSize size = sub->size();
        if (x > 0 && x + size.width() > room.width()) {
            x = 0;
            bottom -= size.height();
        }
        sub->move(x, bottom - size.height());
        x += size.width();
    }
}

void FitFrameToForm(QMdiArea* area, QMdiSubWindow* frame, QSize formSize) {
    frame->ensurePolished();
    QSize size = formSize.grownBy(frame->contentsMargins());
    const QSize room = area->viewport()->size();
    // Capped by the viewport only while the area is shown and sized, and never shrunk below the
    // frame's minimum size hint.
    if (area->isVisible() && !room.isEmpty()) size = size.boundedTo(room);
    frame->resize(size.expandedTo(frame->minimumSizeHint()));
}
