/*
 * Runs the main menu's call commands on the call in ActiveCallData: bookmarking it, promoting it
 * into a change project, and linking or unlinking it. ConnectMenu hides and wires the items once,
 * and Show then captions and reveals them, checking the login's rights. Each command checks the
 * call and the right again before acting. A link change refreshes the call and change-project
 * windows it touches.
 */
#include "client/main/widgets/callmenucommands.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "client/calls/widgets/bookmarksave.h"
#include "client/changes/projectlinks.h"
#include "client/changes/projectview.h"
#include "client/changes/widgets/calls_cm.h"
#include "client/main/widgets/mainframe.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/modulewindows.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/login/logincontext.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

namespace {

// What the call's link item does under its caption.
TCallProjectCommand LinkCommand(const QAction* item) {
    return item->text().startsWith(QLatin1String("&Link")) ? TCallProjectCommand::Link
                                                           : TCallProjectCommand::Unlink;
}

void RefuseRight(QWidget* parent) {
    ui::ShowError(QStringLiteral("You do not have the rights to use this function"), parent);
}

}  // namespace

void TCallMenuCommands::ConnectMenu() {
    QMainWindow* owner = frame_.FrameWindow();
    if (QAction* a = FindMenuItem(owner, QStringLiteral("miBookMarkCall"))) {
        a->setVisible(false);
        // The owner is the connection's context, so the handler goes when the main window does.
        QObject::connect(a, &QAction::triggered, owner, [this] { BookMarkCall(); });
    }
    if (QAction* a = FindMenuItem(owner, QStringLiteral("cmPromoteCall"))) {
        a->setVisible(false);
        QObject::connect(a, &QAction::triggered, owner,
                         [this, owner] { ReportingErrors(owner, [this] { PromoteCall(); }); });
    }
    if (QAction* a = FindMenuItem(owner, QStringLiteral("cmLinkCall"))) {
        a->setVisible(false);
        QObject::connect(a, &QAction::triggered, owner,
                         [this, owner] { ReportingErrors(owner, [this] { LinkCall(); }); });
    }
}

// A call exists only when the data set is set, open and holds a row.
bool TCallMenuCommands::HasCall() const {
    return ActiveCallData && ActiveCallData->Active() && !ActiveCallData->IsEmpty();
}

void TCallMenuCommands::Show(const TCallCommands& commands) {
    QMainWindow* owner = frame_.FrameWindow();
    if (QAction* bookmark = FindMenuItem(owner, QStringLiteral("miBookMarkCall"))) {
        if (!commands.BookmarkText.isEmpty()) bookmark->setText(commands.BookmarkText);
        bookmark->setVisible(commands.BookmarkShown);
    }
    if (QAction* promote = FindMenuItem(owner, QStringLiteral("cmPromoteCall"))) {
        if (!commands.PromoteText.isEmpty()) promote->setText(commands.PromoteText);
        promote->setVisible(
            commands.PromoteShown &&
            CallProjectCommandAllowed(frame_.LoginContext(), TCallProjectCommand::Promote));
    }
    if (QAction* link = FindMenuItem(owner, QStringLiteral("cmLinkCall"))) {
        // The caption is set before the right check because LinkCommand reads it: a caption
        // starting "&Link" checks the Link right, and any other caption checks the Unlink right.
        if (!commands.LinkText.isEmpty()) link->setText(commands.LinkText);
        link->setVisible(commands.LinkShown &&
                         CallProjectCommandAllowed(frame_.LoginContext(), LinkCommand(link)));
    }
}

void TCallMenuCommands::BookMarkCall() {
    if (!HasCall()) return;
    const double call = ActiveCallData->FieldByName(QStringLiteral("callnumber")).AsFloat();
    // Bookmarking needs a positive call number; 0 or a negative one does nothing.
    if (call <= 0) return;
    TfrmSaveBookMark dialog(frame_.LoginContext(), call, frame_.FrameWindow());
    dialog.exec();
}

void TCallMenuCommands::RefreshCallScreen(double callNumber) {
    for (QMdiSubWindow* sub : frame_.MdiArea()->subWindowList()) {
        auto* call = dynamic_cast<TCallView*>(sub->widget());
        if (call && call->ShownCall() == callNumber) call->RefreshCall();
    }
}

void TCallMenuCommands::RefreshCMScreen(double cmNumber) {
    // A project number of 0 refreshes nothing, so callers can pass a call's former project without
    // checking it.
    if (cmNumber == 0) return;
    for (QMdiSubWindow* sub : frame_.MdiArea()->subWindowList()) {
        auto* view = dynamic_cast<TChangeProjectView*>(sub->widget());
        if (view && view->ShownProject() == cmNumber)
            ReportingErrors(frame_.FrameWindow(), [view] { view->RefreshLinkedCalls(); });
    }
}

void TCallMenuCommands::PromoteCall() {
    QWidget* owner = frame_.FrameWindow();
    if (!HasCall()) return;
    if (!CallProjectCommandAllowed(frame_.LoginContext(), TCallProjectCommand::Promote)) {
        RefuseRight(owner);
        return;
    }
    const QString problem = ActiveCallData->FieldByName(QStringLiteral("probdesc")).AsString();
    QMdiArea* area = frame_.MdiArea();
    TChangeProjectView* view = nullptr;
    // Every change-project window is activated and raised in list order; the last one found is the
    // one the call is promoted into.
    for (QMdiSubWindow* sub : area->subWindowList()) {
        auto* found = dynamic_cast<TChangeProjectView*>(sub->widget());
        if (!found) continue;
        area->setActiveSubWindow(sub);
        sub->raise();
        view = found;
    }
    if (!view) {
        // Without such a window, a new one also needs the right to the change-management window.
        if (!windows_.WindowAllowed(QStringLiteral("frmChangeManagement"))) {
            RefuseRight(owner);
            return;
        }
        view = dynamic_cast<TChangeProjectView*>(
            windows_.CreateModuleWindow(QStringLiteral("frmChangeManagement")));
    }
    if (!view) return;
    // A project already being edited is not replaced; the user is told to save it first.
    if (view->EditingProject()) {
        ui::ShowInformation(QStringLiteral("Save existing changes in Change Management window "
                                           "before opening Call as Change Management project"),
                            owner);
        return;
    }
    view->StartProjectFromCall(problem);
}

void TCallMenuCommands::LinkCall() {
    QWidget* owner = frame_.FrameWindow();
    QAction* item = FindMenuItem(owner, QStringLiteral("cmLinkCall"));
    if (!item || !HasCall()) return;
    const double call = ActiveCallData->FieldByName(QStringLiteral("callnumber")).AsFloat();
    if (call <= 0) return;
    TLoginContext& context = frame_.LoginContext();
    if (!CallProjectCommandAllowed(context, LinkCommand(item))) {
        RefuseRight(owner);
        return;
    }
    THdbc& db = context.Db();
    // The call's project before the change, so that both the old and the new project windows can
    // be refreshed.
    const double before = CallProject(db, call);
    if (item->text().startsWith(QLatin1String("&Link"))) {
        TCallsLinkCM dialog(context, call, owner);
        if (dialog.exec() != QDialog::Accepted) return;
        RefreshCallScreen(call);
        RefreshCMScreen(dialog.LinkedProject());
        // Example: before 12, linked to 15: windows on 15, then on 12, refresh. Linked to 12
        // again: 12 refreshes once.
        if (before != dialog.LinkedProject()) RefreshCMScreen(before);
        // RefreshStatus rereads the user's open calls for the status bar.
        if (dialog.Outcome().Closed) frame_.RefreshStatus();
        return;
    }
    // Without "&Link" the caption means unlink, which is confirmed first; cancelling leaves the
    // link as it is.
    if (!ui::ConfirmOkCancel(QStringLiteral("Remove the link for this call?"), owner)) return;
    UnlinkCall(db, call);
    RefreshCallScreen(call);
    RefreshCMScreen(before);
}
