// Saving a call: its status and analysis columns, the close question, and a
// new call's opening action written in the same transaction as the call.
//
// The record navigator runs a save as: the close question (BeforeWrite,
// before any transaction), the checks and the new call number
// (AfterValidate), then the write, which the window takes over (WriteCall):
// one scoped transaction, joining the navigator's that took a new call's
// number, holds the row and, for a new call, its "Call Opened" action
// (OpenCall, calls/callopening.h). A write that fails is rolled back with its
// number, leaving the navigator showing the error with the record still
// being inserted. Once all is committed the navigator's AfterPost offers the
// Close Call dialog the save may lead to.
#include <QDateTime>
#include <QTimer>

#include "client/calls/callentry.h"
#include "framework/calls/callopening.h"
#include "framework/calls/callroutines.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/recordruleerror.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/hkw_lib.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"

namespace {

const QString kCloseQuestion =
    QStringLiteral("You have entered resolution information - do you wish to close this call now?");

}  // namespace

void TCallEntry::swDBNavigatorAfterValidate() {
    // An edited call keeps its status as stored and its analysis follows its
    // open date; a new call gets both from the writer.
    if (OCalls.GetState() != TOEDataSet::dsEdit) return;
    for (const auto& [name, value] :
         OpenCallColumns(OCalls.FieldByName(QStringLiteral("dateopen")).AsDateTime())) {
        if (name != QLatin1String("stat")) OCalls.FieldByName(name).SetValue(value);
    }
}

void TCallEntry::AskToClose() {
    if (closeAsked_) return;  // once per save, however often the write is tried
    closeAsked_ = true;
    closeWanted_ = false;
    // A call closed already is not closed again (its write is refused).
    if (OCalls.FieldByName(QStringLiteral("stat")).AsString().trimmed().toUpper() ==
        QLatin1String("C"))
        return;
    TField& resolution = OCalls.FieldByName(QStringLiteral("probresl"));
    TField& closed = OCalls.FieldByName(QStringLiteral("dateclose"));
    if (FieldIsBlank(resolution) && FieldIsBlank(closed)) return;
    if (ui::ConfirmOkCancel(kCloseQuestion, this)) {
        // The call is saved open with its resolution; the Close Call dialog
        // that follows closes it. An open call has no close date.
        closeWanted_ = true;
        closeDate_ = closed.AsDateTime();
        if (!closed.IsNull()) closed.Clear();
    } else {
        if (!resolution.IsNull()) resolution.Clear();
        if (!closed.IsNull()) closed.Clear();
    }
}

void TCallEntry::WriteCall(const std::function<void()>& post) {
    AskToClose();  // asked already when the navigator saves
    THdbc& db = context_.Db();
    const bool newCall = OCalls.GetState() == TOEDataSet::dsInsert;
    {
        TTransaction transaction(db, TTransaction::kJoinOpen);
        if (newCall) {
            TNewCall call;
            call.CallNumber = OCalls.FieldByName(QStringLiteral("callnumber")).AsFloat();
            call.DateOpen = OCalls.FieldByName(QStringLiteral("dateopen")).AsDateTime();
            call.OpenedBy = context_.UserCode;
            try {
                OpenCall(db, call, [&](const TCallColumns& fixed) {
                    for (const auto& [name, value] : fixed)
                        OCalls.FieldByName(name).SetValue(value);
                    post();
                });
            } catch (const std::exception& e) {
                if (OCalls.GetState() != TOEDataSet::dsBrowse) throw;  // the row was not written
                // The row shown is not kept (the transaction is rolled back):
                // show the newest call there is.
                closeWanted_ = false;
                const double number = call.CallNumber;
                QTimer::singleShot(0, this, [this, number] {
                    swDBNavigator->FindByParam(QStringLiteral("BACK"), number);
                    UpdateOptions();
                });
                // Reported as it is; never taken for a call number already in
                // use, which would have the save tried again with the next one.
                throw EOdbcError(ExceptionMessage(e));
            }
        } else {
            post();
            if (alongside_) alongside_();
        }
        transaction.Commit();
    }
    CloseAfterPost = closeWanted_;
    closeWanted_ = false;
    try {
        // Read again for the names the codes stand for.
        Calls.Close();
        Calls.Open();
        for (const QString& notice : RecheckCallSlas(OCalls, db, context_.Dialect()))
            ui::ShowInformation(notice, this);
    } catch (const EOdbcError& e) {
        ui::ShowError(e.Message(), this);
    } catch (const EDatabaseUsage& e) {
        ui::ShowError(e.Message(), this);
    }
    UpdateOptions();
}

void TCallEntry::swDBNavigatorAfterPost() {
    NotifyCallsChanged();
    if (CloseAfterPost) {
        // The call is written and committed: the dialog closes it.
        CloseAfterPost = false;
        BtnCloseCallClick();
    }
}

void TCallEntry::NotifyCallsChanged() {
    try {
        Q_EMIT CallsChanged();
        host_.CallsChanged();
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), this);
    }
}

bool TCallEntry::SaveChange(const std::function<void(TOEDataSet& call)>& change,
                            const std::function<void()>& alongside) {
    if (!OCalls.Active() || OCalls.IsEmpty() || Calls.Editing()) return false;
    TNavigatorRecordRules& rules = swDBNavigator->Rules();
    try {
        rules.LockCurrentRecord();
    } catch (const TRecordRuleError& e) {
        ui::ShowError(e.Message(), this);
        return false;
    }
    bool saved = false;
    try {
        Calls.Edit();
        change(OCalls);
        alongside_ = alongside;
        saved = swDBNavigator->PostAndAudit();
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), this);
    }
    alongside_ = nullptr;
    if (Calls.Editing()) Calls.Cancel();
    try {
        rules.UnlockCurrentRecord();
    } catch (const EOdbcError& e) {
        ui::ShowError(e.Message(), this);
    }
    if (saved) NotifyCallsChanged();
    UpdateOptions();
    return saved;
}
