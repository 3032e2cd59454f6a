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

#include "client/calls/widgets/callentry.h"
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

namespace {

// The field holds what was stored (null and blank text count as the same).
bool SameAsStored(const TField& field, const QVariant& stored) {
    const bool storedBlank = stored.isNull() || stored.toString().trimmed().isEmpty();
    if (FieldIsBlank(field) || storedBlank) return FieldIsBlank(field) && storedBlank;
    if (field.DataKind() == odbcvalue::Kind::DateTime)
        return field.AsDateTime() == stored.toDateTime();
    return field.AsString().trimmed() == stored.toString().trimmed();
}

void PutBack(TField& field, const QVariant& stored) {
    if (stored.isNull()) {
        if (!field.IsNull()) field.Clear();
    } else {
        field.SetValue(stored);
    }
}

}  // namespace

void TCallEntry::AskToClose() {
    if (closeAsked_ || !closeQuestion_) return;  // once per save, however often the write is tried
    closeAsked_ = true;
    closeWanted_ = false;
    // A call closed already is not closed again (its write is refused).
    if (OCalls.FieldByName(QStringLiteral("stat")).AsString().trimmed().toUpper() ==
        QLatin1String("C"))
        return;
    TField& resolution = OCalls.FieldByName(QStringLiteral("probresl"));
    TField& closed = OCalls.FieldByName(QStringLiteral("dateclose"));
    if (FieldIsBlank(resolution) && FieldIsBlank(closed)) return;
    // Only a resolution or close date entered or changed by this edit asks.
    if (SameAsStored(resolution, storedResolution_) && SameAsStored(closed, storedCloseDate_))
        return;
    if (ui::ConfirmOkCancel(kCloseQuestion, this)) {
        // The call is saved open with its resolution; the Close Call dialog
        // that follows closes it. An open call has no close date.
        closeWanted_ = true;
        closeDate_ = closed.AsDateTime();
        if (!closed.IsNull()) closed.Clear();
    } else {
        // Nothing of this edit's resolution is written: the call keeps what
        // it had.
        PutBack(resolution, storedResolution_);
        PutBack(closed, storedCloseDate_);
    }
}

void TCallEntry::WriteCall(const std::function<void()>& post) {
    AskToClose();  // asked already when the navigator saves
    THdbc& db = Context().Db();
    const bool newCall = OCalls.GetState() == TOEDataSet::dsInsert;
    {
        TTransaction transaction(db, TTransaction::kJoinOpen);
        if (newCall) {
            TNewCall call;
            call.CallNumber = OCalls.FieldByName(QStringLiteral("callnumber")).AsFloat();
            call.DateOpen = OCalls.FieldByName(QStringLiteral("dateopen")).AsDateTime();
            call.OpenedBy = Context().UserCode;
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
        for (const QString& notice : RecheckCallSlas(OCalls, db, Context().Dialect()))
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

bool TCallEntry::WithCallLocked(const std::function<void()>& work) {
    TNavigatorRecordRules& rules = swDBNavigator->Rules();
    try {
        rules.LockCurrentRecord();
    } catch (const TRecordRuleError& e) {
        ui::ShowError(e.Message(), this);
        return false;
    }
    struct Unlock {
        TCallEntry* window;
        TNavigatorRecordRules& rules;
        ~Unlock() {
            try {
                rules.UnlockCurrentRecord();
            } catch (const EOdbcError& e) {
                ui::ShowError(e.Message(), window);
            }
        }
    } unlock{this, rules};
    work();
    return true;
}

bool TCallEntry::SaveChange(const std::function<void(TOEDataSet& call)>& change,
                            const std::function<void()>& alongside) {
    if (!OCalls.Active() || OCalls.IsEmpty() || Calls.Editing()) return false;
    bool saved = false;
    const bool locked = WithCallLocked([&] {
        // The window's own change: nothing of the resolution is asked.
        closeQuestion_ = false;
        try {
            Calls.Edit();
            change(OCalls);
            alongside_ = alongside;
            saved = swDBNavigator->PostAndAudit();
        } catch (const std::exception& e) {
            ui::ShowError(ExceptionMessage(e), this);
        }
        closeQuestion_ = true;
        alongside_ = nullptr;
        if (Calls.Editing()) Calls.Cancel();
    });
    if (!locked) return false;
    if (saved) NotifyCallsChanged();
    UpdateOptions();
    return saved;
}
