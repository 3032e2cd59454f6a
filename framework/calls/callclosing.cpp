/*
 * Validates a close request, then in one transaction sets an open call to status C, records the
 * CLOSE action, charges the call's SLAs, may queue the closure mail, and inserts the
 * knowledge-base problem and resolution rows and their link. Every check that can refuse the
 * request runs before the transaction starts: the close date, the resolution and the entry codes.
 * Inside the transaction, MarkClosed alone decides whether the call may be closed, and it runs
 * first. The call's facts are read once and shared by the mail and the problem row.
 */
#include "framework/calls/callclosing.h"

#include <QRandomGenerator>

#include "framework/app/clock.h"
#include "framework/calls/callroutines.h"
#include "framework/calls/callsclosing.h"
#include "framework/calls/closurefacts.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

namespace {

// True when no row of the table has this code once both are trimmed. The query already filters on
// the trimmed value, and the loop compares again in Qt, returning false at the first match. An
// empty result means the code is free.
bool CodeUnique(THdbc& db, const QString& table, const QString& code) {
    THstmt s(db);
    s.SetSQL(QStringLiteral("select code from %1 where rtrim(ltrim(code)) = :code").arg(table));
    s.ParamByName(QStringLiteral("code")) = code.trimmed();
    s.Execute();
    while (s.Fetch()) {
        if (s.Column(0).toString().trimmed() == code.trimmed()) return false;
    }
    return true;
}

// A whole number from 0 to 99,999,998 in decimal digits, not yet a code.
QString DrawCode(THdbc& db, const QString& table) {
    QString code;
    do {
        // Draws again until CodeUnique accepts the code, at one query per draw.
        code = QString::number(QRandomGenerator::global()->bounded(99999999));
    } while (!CodeUnique(db, table, code));
    return code;
}

// The code the entry is stored under; empty when it is not added.
QString EntryCode(THdbc& db, const TKnowledgeBaseEntry& entry, const QString& table,
                  const QString& what, ECloseCall::TPart part) {
    // Refusals come in order. An entry not added gives an empty code with no query. A drawn code
    // skips the user checks. A user code is trimmed, then refused when blank, then refused when
    // taken; each ECloseCall names the given part.
    if (!entry.Add) return QString();
    if (entry.DrawCode) return DrawCode(db, table);
    const QString code = entry.Code.trimmed();
    if (code.isEmpty())
        throw ECloseCall(QStringLiteral("Standard %1 Code cannot be left blank").arg(what), part);
    if (!CodeUnique(db, table, code))
        throw ECloseCall(
            QStringLiteral("Standard %1 Code already exists - please enter a unique code")
                .arg(what),
            part);
    return code;
}

void MarkClosed(THdbc& db, const TCloseCallRequest& request, const QDateTime& closed) {
    // Truncates the double toward zero, so 1000.0 binds as 1000.
    const qint64 call = static_cast<qint64>(request.CallNumber);
    // Only an open call is closed, so a second close never charges twice.
    THstmt s(db);
    s.SetSQL(
        QStringLiteral("update qxcalls set stat = 'C', probresl = :resolution, dateclose = :closed "
                       "where callnumber = :call and %1")
            .arg(OpenCallCondition()));
    s.ParamByName(QStringLiteral("resolution")) = request.Resolution;
    s.ParamByName(QStringLiteral("closed")) = closed;
    s.ParamByName(QStringLiteral("call")) = call;
    s.Execute();
    // Exactly one updated row means success. Zero means either no such call or a call that fails
    // the open condition, and the count below tells CallNotOpen which.
    if (s.RowCount() == 1) return;
    THstmt exists(db);
    exists.SetSQL(QStringLiteral("select count(*) from qxcalls where callnumber = :call"));
    exists.ParamByName(QStringLiteral("call")) = call;
    exists.Execute();
    throw CallNotOpen(call, exists.Fetch() && exists.Column(0).toLongLong() > 0);
}

}  // namespace

// Keeps the message twice: as std::string for what() and as QString for Message().
ECloseCall::ECloseCall(const QString& message, TPart part)
    : std::runtime_error(message.toStdString()), message_(message), part_(part) {}

QDateTime CheckedCloseMoment(const TCloseCallRequest& request) {
    const QDateTime& when = request.DateClose;
    // An invalid date-time, or one dated on or before 30 December 1899, counts as blank and is
    // refused before the resolution is checked.
    if (!when.isValid() || when.date() <= QDate(1899, 12, 30))
        throw ECloseCall(QStringLiteral("Call Resolution Date cannot be left blank"),
                         ECloseCall::TPart::DateClose);
    if (!request.AllowBlankResolution && request.Resolution.trimmed().isEmpty())
        throw ECloseCall(QStringLiteral("Call Resolution cannot be left blank"),
                         ECloseCall::TPart::Resolution);
    // Drops seconds and milliseconds, so 14:37:52.500 is stored as 14:37:00 on the same date.
    return QDateTime(when.date(), QTime(when.time().hour(), when.time().minute()));
}

ECloseCall CallNotOpen(qint64 callNumber, bool exists) {
    // exists true gives the "not open" message and false gives "does not exist"; both keep the
    // default part Call.
    return ECloseCall(exists
                          ? QStringLiteral("Call %1 is not open - it may already have been closed")
                                .arg(callNumber)
                          : QStringLiteral("Call %1 does not exist").arg(callNumber));
}

void CloseCall(THdbc& db, const TCloseCallRequest& request) {
    // Every refusal happens here, before the transaction; drawing codes only reads.
    const QDateTime closed = CheckedCloseMoment(request);
    const QString problemCode =
        EntryCode(db, request.Problem, QStringLiteral("qxstdprb"), QStringLiteral("Problem"),
                  ECloseCall::TPart::ProblemCode);
    const QString resolutionCode =
        EntryCode(db, request.KnownResolution, QStringLiteral("qxrslhed"),
                  QStringLiteral("Resolution"), ECloseCall::TPart::ResolutionCode);
    const QString user = request.UserCode.trimmed();

    // All or nothing; inside the caller's transaction when one is open.
    TTransaction transaction(db, TTransaction::kJoinOpen);
    // Runs first in the transaction, so a call that is not open throws before the action, SLA or
    // knowledge-base writes.
    MarkClosed(db, request, closed);
    TClock actionClock;
    if (request.ActionMoment.isValid()) actionClock.Set(request.ActionMoment);
    AddCallAction(QStringLiteral("CLOSE"), user, user, request.CallNumber, request.ActionComment,
                  db, nullptr, actionClock);
    // ADD with SLA number 0 takes one incident and the call's summed action cost from both SLAs
    // stored on the call.
    UpdateSlaBalance(QStringLiteral("ADD"), db, request.CallNumber, 0);
    TCallClosureFacts facts;
    // Read only when the mail or a problem row needs them; otherwise facts stays
    // default-constructed.
    if (request.QueueClosureMail || request.Problem.Add)
        facts = ReadCallClosureFacts(db, request.CallNumber);
    // A contact whose e-mail option is N gets no mail, and QueueOutgoingMessage queues nothing
    // when the contact has no e-mail system or address.
    if (request.QueueClosureMail && facts.EmailOption != QLatin1String("N")) {
        QueueOutgoingMessage(QString(), facts.ContactCode,
                             QStringLiteral("Call Closure Notification"), request.ClosureMailText,
                             QStringLiteral("E"), db, facts.ClientCode);
    }
    if (request.Problem.Add) {
        THstmt s(db);
        s.SetSQL(
            QStringLiteral("insert into qxstdprb (code, probdesc, majcode, mincode) "
                           "values (:code, :description, :major, :minor)"));
        s.ParamByName(QStringLiteral("code")) = problemCode;
        s.ParamByName(QStringLiteral("description")) = request.Problem.Description;
        // The new problem takes the call's major and minor type from the facts read above.
        s.ParamByName(QStringLiteral("major")) = facts.TypeMajor;
        s.ParamByName(QStringLiteral("minor")) = facts.TypeMinor;
        s.Execute();
    }
    if (request.KnownResolution.Add) {
        THstmt s(db);
        s.SetSQL(
            QStringLiteral("insert into qxrslhed (code, resldesc) values (:code, :description)"));
        s.ParamByName(QStringLiteral("code")) = resolutionCode;
        s.ParamByName(QStringLiteral("description")) = request.KnownResolution.Description;
        s.Execute();
    }
    // The link is made only when both entries were added in this close.
    if (request.Problem.Add && request.KnownResolution.Add) {
        THstmt s(db);
        s.SetSQL(QStringLiteral(
            "insert into qxprlink (pcode, rcode, confidence) values (:problem, :resolution, 100)"));
        s.ParamByName(QStringLiteral("problem")) = problemCode;
        s.ParamByName(QStringLiteral("resolution")) = resolutionCode;
        s.Execute();
    }
    // Reached only when every step succeeded; any throw above skips the commit.
    transaction.Commit();
}
