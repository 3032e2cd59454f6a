// The call window's commands: activation, closing the call, history, remote
// control, opening a linked file, viewing an action, and leaving.
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QMdiSubWindow>
#include <memory>

#include "client/calls/widgets/callentry.h"
#include "client/calls/widgets/forwardcall.h"
#include "framework/calls/widgets/closecall.h"
#include "framework/forms/formregistry.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/hkw_lib.h"
#include "framework/sql/sqldialect.h"
#include "framework/widgets/linkedfile.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

// FormActivate returns before anything else until Shown() is true. After that, each activation
// registers this window's OCalls as the host's active call data. closeEvent clears that
// registration only while it still points here.
void TCallEntry::FormActivate() {
    if (!Shown()) return;  // the first show activates once the call is shown
    active_ = true;
    host_.SetActiveCallData(&OCalls);
    // insertOnActivate_ is cleared before the Insert click, so the request runs once. A later
    // activation of the same window starts no second new call.
    if (insertOnActivate_) {
        insertOnActivate_ = false;
        swDBNavigator->ClickButton(snbInsert);
    }
    UpdateOptions();
}

void TCallEntry::closeEvent(QCloseEvent* event) {
    TModuleWindow::closeEvent(event);
    // When the base class refused the close, the window stays open and keeps its registration and
    // menu commands.
    if (!event->isAccepted()) return;
    // The registration is cleared only while it still points at this window's data. That way
    // another call window that became active since keeps its own.
    if (host_.ActiveCallData() == &OCalls) host_.SetActiveCallData(nullptr);
    FormDeactivate();
}

void TCallEntry::BtnForwardCallClick() {
    TForwardCall dialog(Context(), *this, &host_, this);
    if (dialog.exec() == QDialog::Accepted) RefreshCall();
}

void TCallEntry::RefreshCall() {
    // No refresh happens while the call, one of its actions or one of its file links is being
    // edited. Reopening Calls would otherwise run under that edit.
    if (Calls.Editing() || CallActions.Editing() || CallFiles.Editing()) return;
    try {
        // The actions and files follow their master when it is read again.
        Calls.Close();
        Calls.Open();
        Calls.First();
    } catch (const EOdbcError& e) {
        ui::ShowError(e.Message(), this);
    }
    // The totals and commands are recomputed even when reopening failed and the error was shown.
    RecalcTotal();
    UpdateOptions();
}

bool TCallEntry::Browsing() const {
    return Calls.Active() && OCalls.GetState() == TOEDataSet::dsBrowse;
}

void TCallEntry::GoToCall(double callNumber) {
    try {
        swDBNavigator->FindByParam(QString(), callNumber);
    } catch (...) {
        UpdateOptions();
        throw;
    }
    UpdateOptions();
}

void TCallEntry::BtnCloseCallClick() {
    const double number = CallNumber();
    // CallNumber() returns 0 when there is no row or no number, so such a call cannot be closed.
    if (number == 0 || Calls.Editing()) return;
    const QString resolution = OCalls.FieldByName(QStringLiteral("probresl")).AsString();
    // closeDate_ holds the close date AskToClose took out of the call before saving it open. It is
    // used once and then reset, so a later close from the button starts at the current time.
    const QDateTime closeAt = closeDate_.isValid() ? closeDate_ : QDateTime::currentDateTime();
    closeDate_ = QDateTime();
    try {
        ShowCloseCallDialog(true, Context().UserCode, resolution, number, closeAt, Context().Db(),
                            Context().Dialect().Kind(), this);
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), this);
    }
    // The host screen refresh and the change notice run even when the dialog failed.
    host_.RefreshCallScreen(number);
    NotifyCallsChanged();
}

void TCallEntry::BitBtn3Click() { host_.ShowForm(QStringLiteral("SimilarCalls")); }

void TCallEntry::sbSolverClick() { host_.ShowForm(QStringLiteral("frmSolver")); }

void TCallEntry::sbClientInfoClick() {
    const TFormFactory factory = FindFormClass(QStringLiteral("TfrmClientInfo"));
    if (!factory) return;
    // The form is owned by the unique_ptr and destroyed when this method returns. It runs modally
    // only if it is a QDialog; otherwise it is destroyed without being shown.
    const std::unique_ptr<QWidget> w(factory(this, Context()));
    if (auto* dialog = qobject_cast<QDialog*>(w.get())) dialog->exec();
}

void TCallEntry::sbRemoteClick() {
    const QString contact = OCalls.Active() && !OCalls.IsEmpty()
                                ? OCalls.FieldByName(QStringLiteral("clper_co")).AsString()
                                : QString();
    // A contact code of only spaces counts as no contact, and no remote session is started.
    if (contact.trimmed().isEmpty()) return;
    host_.LaunchRemoteControl(contact, OCalls.FieldByName(QStringLiteral("client_co")).AsString());
}

void TCallEntry::SpeedButton1Click() {
    // Inside an MDI area the sub-window frame is closed, so the frame goes away along with this
    // window.
    if (QMdiSubWindow* sub = SubWindow())
        sub->close();
    else
        close();
}

void TCallEntry::ActionsGridDblClick() {
    // The action form opens only when there is an action row and no action is being edited.
    if (!CallActions.Active() || OCallActions.IsEmpty() || CallActions.Editing()) return;
    navActions->ShowInsertionForm();
}

void TCallEntry::FilesGridDblClick() {
    if (!CallFiles.Active() || TCallFiles.IsEmpty() || CallFiles.Editing()) return;
    // The linked file's path or name comes from the callfile column of the current file row.
    OpenLinkedFile(TCallFiles.FieldByName(QStringLiteral("callfile")).AsString(), this);
}
