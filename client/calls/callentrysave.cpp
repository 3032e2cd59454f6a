// Saving a call: its status and analysis columns, the close question, and a
// new call's opening action written in the same transaction as the call.
//
// The record navigator runs a save as: the checks and the new call number,
// AfterValidate, then the data set's write (BeforePost, the row, AfterPost),
// and once all is committed its own AfterPost; the close question is asked
// first (BeforeWrite), before any transaction. A new call's number is taken
// in the navigator's transaction, which the call row and its "Call Opened"
// action join; a write that fails is rolled back with its number, leaving
// the navigator showing the error with the record still being inserted.
// (Without an open transaction the window starts its own right before the
// row is written and rolls it back on the next notification of the call's
// data source while it is still inserting.) The Close Call dialog that a
// save may lead to comes after the commit.
#include <QDateTime>
#include <QTimer>

#include "client/calls/callentry.h"
#include "client/main/mainscreen.h"
#include "client/main/qxdata.h"
#include "framework/callroutines.h"
#include "framework/hkw_lib.h"
#include "framework/navigator/swdbnavigator.h"
#include "framework/sqldialect.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"

namespace {

const QString kCloseQuestion =
    QStringLiteral("You have entered resolution information - do you wish to close this call now?");

}  // namespace

void TCallEntry::swDBNavigatorAfterValidate() {
    const auto state = OCalls.GetState();
    if (state != TOEDataSet::dsInsert && state != TOEDataSet::dsEdit) return;
    preparing_ = true;
    // Saving never closes a call, and never opens one again: a new call is
    // open; an edited call keeps its status as stored.
    TField& stat = OCalls.FieldByName(QStringLiteral("stat"));
    if (state == TOEDataSet::dsInsert && stat.AsString().trimmed() != QLatin1String("O"))
        stat.SetAsString(QStringLiteral("O"));
    const QDateTime opened = OCalls.FieldByName(QStringLiteral("dateopen")).AsDateTime();
    if (opened.isValid()) {
        OCalls.FieldByName(QStringLiteral("analy_1")).SetAsInteger(opened.date().year());
        OCalls.FieldByName(QStringLiteral("analy_2")).SetAsInteger(opened.date().month());
        OCalls.FieldByName(QStringLiteral("analy_3")).SetAsInteger(WeekNumber(opened));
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

void TCallEntry::OCallsBeforePost() {
    preparing_ = false;
    AskToClose();  // asked already when the navigator saves
    newCall_ = OCalls.GetState() == TOEDataSet::dsInsert;
    THdbc& db = Data->Hdbc1;
    if (newCall_ && !db.InTransaction()) {
        db.StartTransact();
        ownTransaction_ = true;
    }
}

void TCallEntry::WriteOpeningAction() {
    const double number = OCalls.FieldByName(QStringLiteral("callnumber")).AsFloat();
    const QString user = MainScreen->UserCode;
    AddCallAction(QStringLiteral("OPEN"), user, user, number, QStringLiteral("Call Opened"),
                  Data->Hdbc1);
}

void TCallEntry::OCallsAfterPost() {
    THdbc& db = Data->Hdbc1;
    const double number = OCalls.FieldByName(QStringLiteral("callnumber")).AsFloat();
    if (newCall_) {
        newCall_ = false;
        try {
            WriteOpeningAction();
            if (ownTransaction_) {
                ownTransaction_ = false;
                db.Commit();
            }
        } catch (const std::exception& e) {
            if (ownTransaction_) {
                ownTransaction_ = false;
                try {
                    db.Rollback();
                } catch (...) {
                }
            }
            // The row shown is not kept (this transaction, or the navigator's
            // that the row joined, is rolled back): show the newest call
            // there is.
            closeWanted_ = false;
            QTimer::singleShot(0, this, [this, number] {
                swDBNavigator->FindByParam(QStringLiteral("BACK"), number);
                UpdateOptions();
            });
            // Reported as it is; never taken for a call number already in
            // use, which would have the save tried again with the next one.
            const auto* odbc = dynamic_cast<const EOdbcError*>(&e);
            throw EOdbcError(odbc ? odbc->Message() : QString::fromUtf8(e.what()));
        }
    }
    CloseAfterPost = closeWanted_;
    closeWanted_ = false;
    try {
        // Read again for the names the codes stand for.
        Calls.Close();
        Calls.Open();
        RecheckCallSlas(OCalls, db, TSqlDialect::ForKind(MainScreen->DatabaseKind), true);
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
    } catch (const EOdbcError& e) {
        ui::ShowError(e.Message(), this);
    } catch (const std::exception& e) {
        ui::ShowError(QString::fromUtf8(e.what()), this);
    }
}

void TCallEntry::RollBackUnsavedCall() {
    if (!ownTransaction_ || preparing_) return;
    ownTransaction_ = false;
    newCall_ = false;
    try {
        Data->Hdbc1.Rollback();
    } catch (const EOdbcError& e) {
        ui::ShowError(e.Message(), this);
    }
}
