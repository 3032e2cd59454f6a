/*
 * Runs one outgoing pass. Run refreshes or opens the e-mail systems, then reads the unsent queue
 * rows ordered by e-mail system and number, and hands each row to SendEmail or SendPager by its
 * method and the enabled settings. SendEmail finds the row's system and signs in again only when
 * needed, then composes and sends. SendPager looks up the user's pager unit and dials it. Each
 * success goes through Sent into sent_, which StampSent writes in one transaction once GroupSize
 * rows gather, and again at the end of the pass or after a failure.
 */
#include "agents/mail/outgoingmail.h"

#include <cmath>

#include "agents/mail/maildata.h"
#include "agents/mail/mailerror.h"
#include "agents/mail/notification.h"
#include "agents/mail/passreport.h"
#include "agents/mail/savepoint.h"
#include "agents/mail/smtpsession.h"
#include "framework/app/clock.h"
#include "platform/odbc/hstmt.h"
#include "platform/pager/powerpage.h"

namespace quenmail {

TOutgoingMail::TOutgoingMail(Tdata& data, TPassReport& report, const TClock& clock)
    : data_(data), report_(report), clock_(clock) {}

TOutgoingMail::~TOutgoingMail() = default;

QString TOutgoingMail::QueueText(const char* column) {
    return data_.TEmailOutQueue.FieldByName(QString::fromLatin1(column)).AsString();
}

// msgnum is read as a floating value and rounded to the nearest integer, so a stored 42 that comes
// back as 41.99999 still gives 42.
qint64 TOutgoingMail::QueueNumber() {
    return qint64(
        std::llround(data_.TEmailOutQueue.FieldByName(QStringLiteral("msgnum")).AsFloat()));
}

// Clears whatever an earlier pass left, including rows an earlier failing StampSent could not
// stamp; those rows stay unstamped and are sent again by this pass.
void TOutgoingMail::Run() {
    LastSignedIn.clear();
    smtp_.reset();
    sent_.clear();
    try {
        // E-mail systems edited since the last pass take effect now.
        TOEDataSet& systems = data_.TEmailSystems;
        if (systems.Active())
            systems.Refresh();
        else
            systems.Open();
        TOEDataSet& queue = data_.TEmailOutQueue;
        // Closed before the SQL is set so the new query runs afresh; the ordering by EMAIL_SYS
        // keeps the rows of one system together, so they share one SMTP session.
        queue.Close();
        queue.SetSQL(QStringLiteral(
            "SELECT * FROM QXOUTMES WHERE DATESENT IS NULL ORDER BY EMAIL_SYS, MSGNUM"));
        queue.Open();
        for (queue.First(); !queue.Eof(); queue.Next()) {
            const QString method = QueueText("method").trimmed();
            // The method is compared trimmed; a row with any other method, or whose channel is
            // disabled in Settings, is skipped and stays pending.
            if (method == QLatin1String("E") && Settings.out_enable)
                SendEmail();
            else if (method == QLatin1String("P") && Settings.pg_enable)
                SendPager();
        }
        // Stamps the last group, which is usually smaller than GroupSize.
        StampSent();
    } catch (...) {
        // The session is dropped and the status cleared before stamping. A failure of that
        // stamping is swallowed so the original exception, rethrown below, is the one the caller
        // sees.
        smtp_.reset();
        report_.ShowStatus(QString());
        // What was sent is stamped still, when the database lets it.
        try {
            StampSent();
        } catch (...) {
        }
        throw;
    }
    smtp_.reset();
    report_.ShowStatus(QString());
}

// The systems data set is left on the row's system by a linear scan of trimmed codes;
// LoginSMTPServer reads param1 from that current record and param3 below gives the return address.
void TOutgoingMail::SendEmail() {
    const QString systemCode = QueueText("email_sys").trimmed();
    TOEDataSet& systems = data_.TEmailSystems;
    bool found = false;
    for (systems.First(); !systems.Eof(); systems.Next()) {
        if (systems.FieldByName(QStringLiteral("code")).AsString().trimmed() == systemCode) {
            found = true;
            break;
        }
    }
    // An unknown system is logged and counted as a write error, and the row stays pending.
    if (!found) {
        report_.Log(QStringLiteral("Email agent error sending email - no email system \"%1\"")
                        .arg(systemCode));
        report_.CountWriteError();
        return;
    }
    // Signs in again when the previous row belonged to another system or no session is open; a
    // failed sign-in has already been logged and counted, and the row stays pending.
    if (systemCode != LastSignedIn || !smtp_) {
        if (!LoginSMTPServer()) return;
    }
    const qint64 number = QueueNumber();
    try {
        report_.ShowStatus(QStringLiteral("Sending messages"));
        TMailbox from, to;
        QString why;
        if (!ParseMailbox(systems.FieldByName(QStringLiteral("param3")).AsString(), from, why))
            throw EMailError(QStringLiteral("return address: ") + why);
        if (!ParseMailbox(QueueText("email_adr"), to, why)) throw EMailError(why);
        const QByteArray message =
            ComposeNotification(from, to, QueueText("esubject"), QueueText("outmess"), clock_.Now(),
                                QueuedMessageId(DataArea(), number, from));
        smtp_->Send(from.envelope, to.envelope, message);
    } catch (const EMailError& e) {
        report_.Log(QStringLiteral("Email agent error sending email - ") + e.Message());
        report_.CountWriteError();
        return;
    }
    report_.CountEmailSent();
    // Set only after a send succeeded: when a send fails after a fresh sign-in, the next row of
    // the same system still differs from LastSignedIn and signs in again.
    LastSignedIn = systemCode;
    Sent(number);
}

// MailServerUrl builds the smtp URL from param1 of the current system record, or gives the reason
// in why; Connect then makes the server answer a NOOP.
bool TOutgoingMail::LoginSMTPServer() {
    report_.ShowStatus(QStringLiteral("Signing into SMTP Server"));
    smtp_.reset();
    try {
        QString url, why;
        if (!MailServerUrl(QStringLiteral("smtp"),
                           data_.TEmailSystems.FieldByName(QStringLiteral("param1")).AsString(),
                           url, why))
            throw EMailError(why);
        smtp_ = std::make_unique<TSmtpSession>(url, Timeouts);
        smtp_->Connect();
        return true;
    } catch (const EMailError& e) {
        // Leaving smtp_ empty makes the next e-mail row try to sign in again.
        smtp_.reset();
        report_.Log(QStringLiteral("Email agent error - ") + e.Message());
        report_.ShowStatus(
            QStringLiteral("Could not log into SMTP Server - check username/password/hostname"));
        report_.CountWriteError();
        return false;
    }
}

// The pager unit comes from the qxusers row of the queue row's user. A null user, no such user or
// an empty unit leaves result at -1, so the row is logged as a pager error with an empty text and
// stays pending.
void TOutgoingMail::SendPager() {
    const QString message = QueueText("outmess");
    const qint64 number = QueueNumber();
    TField& user = data_.TEmailOutQueue.FieldByName(QStringLiteral("mesuser"));
    QString pagerId;
    if (!user.IsNull()) {
        THstmt s(data_.Hdbc1);
        s.SetSQL(QStringLiteral("select pg_unit from qxusers where code = :code"));
        s.ParamByName(QStringLiteral("code")) = user.AsString();
        s.Execute();
        if (s.Fetch()) pagerId = s.Column(0).toString().trimmed();
    }
    int result = -1;
    QString resultText;
    if (!pagerId.isEmpty()) {
        const TPagerBlock& p = Settings.pager;
        result = PowerPage(p.port, p.baud, p.modemInit, p.modemDial, p.number, pagerId,
                           QStringLiteral("240"), message, QString(), resultText,
                           QStringLiteral("Quenrix! Email Agent"), QStringLiteral("Paging..."),
                           QStringLiteral(" "), QStringLiteral("N"));
    }
    // Only a PowerPage result of 0 counts as sent; the logged text is cut to 101 characters.
    if (result != 0) {
        report_.Log(QStringLiteral("Pager error - ") + resultText.left(101));
        report_.CountWriteError();
        return;
    }
    report_.CountPagerSent();
    Sent(number);
}

QString TOutgoingMail::DataArea() {
    // Read from the connection on first use and kept; while the name is empty it is asked for
    // again on each call.
    if (dataArea_.isEmpty()) dataArea_ = data_.Hdbc1.DatabaseName();
    return dataArea_;
}

void TOutgoingMail::Sent(qint64 messageNumber) {
    sent_.append(messageNumber);
    // With GroupSize 20, the twentieth row noted triggers the stamping and the list starts again
    // empty.
    if (sent_.size() >= GroupSize) StampSent();
}

void TOutgoingMail::StampSent() {
    // Nothing sent: no hook call and no transaction.
    if (sent_.isEmpty()) return;
    if (BeforeStamping) BeforeStamping(sent_);
    THdbc& db = data_.Hdbc1;
    TTransaction t(db);
    THstmt s(db);
    s.SetSQL(QStringLiteral("UPDATE QXOUTMES SET DATESENT = :sent WHERE MSGNUM = :n"));
    const QDateTime now = clock_.Now();
    // Rebuilding the time from hour, minute and second drops the fraction, so 10:15:30.750 is
    // stamped as 10:15:30.
    s.ParamByName(QStringLiteral("sent")) =
        QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    for (const qint64 number : std::as_const(sent_)) {
        // One savepoint per row, so a bad stamp is undone without losing the stamps before it in
        // the same transaction.
        TSavepoint one(db);
        s.ParamByName(QStringLiteral("n")) = number;
        s.Execute();
        const long changed = s.RowCount();
        // Zero rows (the row is gone) or more than one row both count as failures.
        if (changed == 1) {
            one.Keep();
            continue;
        }
        // A stamp that is not on exactly this one row is no stamp.
        one.Rollback();
        report_.Log(QStringLiteral("Email agent error - stamping queue message %1 changed %2 rows")
                        .arg(number)
                        .arg(changed));
        report_.CountWriteError();
    }
    t.Commit();
    // Cleared only after the commit: if the commit or a statement throws, the numbers stay in
    // sent_ for the retry in the catch of Run.
    sent_.clear();
}

}  // namespace quenmail
