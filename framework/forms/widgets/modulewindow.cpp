/*
 * Gives every module window the same first-show and close behaviour. showEvent runs its setup
 * once: it fixes the frame if asked, loads the saved layout, then calls FirstShow(). closeEvent
 * asks about unsaved changes and uses the window's SaveChanges() and DiscardChanges().
 * FixModuleWindowFrame also serves windows on other bases.
 */
#include "framework/forms/widgets/modulewindow.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QShowEvent>

#include "framework/app/widgets/handlererror.h"
#include "framework/forms/windowhost.h"
#include "framework/login/logincontext.h"
#include "platform/ui/messages.h"

TModuleWindow::TModuleWindow(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : QWidget(parent), context_(context), host_(host) {}

void TModuleWindow::DeleteControls() {
    // Only direct children are deleted; their own children go with them.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TModuleWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows, such as the system restoring a minimised window, are not a first show.
    // shown_ is set before the layout load and FirstShow() run, so a show raised inside them does
    // not start the sequence again.
    if (shown_ || event->spontaneous()) return;
    shown_ = true;
    if (fixedFrame_) FixModuleWindowFrame(this);
    // The host's layout load wins; the context's FormLayout is used only when there is no host.
    if (loadsLayout_ && host_)
        host_->LoadFormDesign(this);
    else if (loadsLayout_ && context_.FormLayout)
        context_.FormLayout(this);
    ReportingErrors(this, [this] { FirstShow(); });
}

void TModuleWindow::closeEvent(QCloseEvent* event) {
    if (HasUnsavedChanges()) {
        if (ui::AskYesNo(QStringLiteral("Save changes before leaving?"), this)) {
            bool saved = false;
            ReportingErrors(this, [&] {
                SaveChanges();
                saved = true;
            });
            // A refused write keeps the window open with what was typed.
            if (!saved) {
                // An ignored close event leaves the window open.
                event->ignore();
                return;
            }
        } else {
            DiscardChanges();
        }
    }
    QWidget::closeEvent(event);
}

void FixModuleWindowFrame(QWidget* window) {
    // The window never becomes smaller than its size hint.
    window->setFixedSize(window->sizeHint().expandedTo(window->size()));
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!frame) return;
    frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    frame->adjustSize();
    frame->setFixedSize(frame->size());
}
