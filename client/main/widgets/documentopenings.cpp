/*
 * Opens documents from the main menu and by number, checking the login's rights and reusing
 * browsing windows before creating new ones. When a new window needs to know how to start, the
 * start is left in callStart_ or requestsReview_ during the call that creates it. The new window
 * reads it through TakeCallWindowStart or TakeRequestsReview, which clear it. The caller then
 * clears it again, so no later window inherits it.
 */
#include "client/main/widgets/documentopenings.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "client/main/widgets/mainframe.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/modulewindows.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/forms/documentview.h"
#include "platform/ui/messages.h"

QStringList TDocumentOpenings::MenuItems() {
    return {QStringLiteral("miNewCall"), QStringLiteral("miCallCentre"),
            QStringLiteral("miPurchaseRequests")};
}

void TDocumentOpenings::ConnectMenu() {
    QMainWindow* owner = frame_.FrameWindow();
    if (QAction* a = FindMenuItem(owner, QStringLiteral("miNewCall")))
        QObject::connect(a, &QAction::triggered, owner, [this] { NewCall(); });
    if (QAction* a = FindMenuItem(owner, QStringLiteral("miCallCentre")))
        QObject::connect(a, &QAction::triggered, owner, [this] { CallCentre(); });
    if (QAction* a = FindMenuItem(owner, QStringLiteral("miPurchaseRequests")))
        QObject::connect(a, &QAction::triggered, owner, [this] { PurchaseRequests(); });
}

void TDocumentOpenings::RefuseRight() {
    ui::ShowError(QStringLiteral("You do not have the rights to use this function"),
                  frame_.FrameWindow());
}

bool TDocumentOpenings::NewCall() {
    // New Call needs both the menu item's right and the call window's right.
    if (!windows_.ItemAllowed(QStringLiteral("miNewCall")) ||
        !windows_.WindowAllowed(QStringLiteral("CallEntry"))) {
        RefuseRight();
        return false;
    }
    // Set just before creation, so the new call window takes the new-call start while it is being
    // built.
    callStart_ = TCallWindowStart{true, false, 0};
    QWidget* w = windows_.CreateModuleWindow(QStringLiteral("CallEntry"));
    callStart_ = TCallWindowStart();  // taken by the new window
    return w != nullptr;
}

bool TDocumentOpenings::CallCentre() {
    if (!windows_.ItemAllowed(QStringLiteral("miCallCentre")) ||
        !windows_.WindowAllowed(QStringLiteral("CallEntry"))) {
        RefuseRight();
        return false;
    }
    // No start is left here, so the window takes the default one.
    return windows_.CreateModuleWindow(QStringLiteral("CallEntry")) != nullptr;
}

bool TDocumentOpenings::OpenCall(double callNumber) {
    // Opening by number checks only the window right, not a menu item's.
    if (!windows_.WindowAllowed(QStringLiteral("CallEntry"))) {
        RefuseRight();
        return false;
    }
    QMdiArea* area = frame_.MdiArea();
    bool found = false;
    const auto windows = area->subWindowList();
    // subWindowList gives creation order; walked backwards, the oldest browsing call window is
    // activated last and ends in front. With windows A then B both browsing, B moves to the call,
    // then A, and A stays active.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        auto* call = dynamic_cast<TCallView*>((*it)->widget());
        if (!call || !call->Browsing()) continue;
        area->setActiveSubWindow(*it);
        (*it)->raise();
        ReportingErrors(frame_.FrameWindow(), [&] { call->GoToCall(callNumber); });
        found = true;
    }
    // Only when no browsing call window exists does a new one open, started on the given number.
    if (found) return true;
    callStart_ = TCallWindowStart{false, true, callNumber};
    const bool opened = windows_.CreateModuleWindow(QStringLiteral("CallEntry")) != nullptr;
    callStart_ = TCallWindowStart();  // taken by the new window
    return opened;
}

bool TDocumentOpenings::OpenChangeProject(double cmNumber) {
    return OpenDocument(QStringLiteral("frmChangeManagement"), cmNumber);
}

bool TDocumentOpenings::OpenPurchaseRequest(double prNumber) {
    return OpenDocument(QStringLiteral("SPurchaseRequest"), prNumber);
}

bool TDocumentOpenings::OpenDocument(const QString& name, double number) {
    if (!windows_.WindowAllowed(name)) {
        RefuseRight();
        return false;
    }
    QMdiArea* area = frame_.MdiArea();
    TDocumentView* target = nullptr;
    const auto windows = area->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QWidget* w = (*it)->widget();
        auto* view = dynamic_cast<TDocumentView*>(w);
        // A window qualifies when it shows documents, its object name matches `name` in any case,
        // and it is browsing.
        if (!view || w->objectName().compare(name, Qt::CaseInsensitive) != 0 || !view->Browsing())
            continue;
        area->setActiveSubWindow(*it);
        (*it)->raise();
        // Unlike OpenCall, only the last match, the oldest window, moves to the document; the
        // others are only raised.
        target = view;
    }
    if (!target) target = dynamic_cast<TDocumentView*>(windows_.CreateModuleWindow(name));
    // A created window that does not show documents counts as a failure.
    if (!target) return false;
    // A failing GoToDocument is reported, but the window still counts as opened.
    ReportingErrors(frame_.FrameWindow(), [&] { target->GoToDocument(number); });
    return true;
}

bool TDocumentOpenings::PurchaseRequests() {
    requestsReview_ = true;
    const bool shown = windows_.ShowForm(QStringLiteral("SPurchaseRequest"));
    requestsReview_ = false;  // taken by a new window
    return shown;
}

TCallWindowStart TDocumentOpenings::TakeCallWindowStart() {
    const TCallWindowStart start = callStart_;
    callStart_ = TCallWindowStart();
    return start;
}

bool TDocumentOpenings::TakeRequestsReview() {
    const bool review = requestsReview_;
    requestsReview_ = false;
    return review;
}
