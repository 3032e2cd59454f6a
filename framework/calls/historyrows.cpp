/*
 * Builds the column lists and matching value lists for two rows: an action in a call's history and
 * a message waiting in the outgoing queue. A caller pairs Columns() with Values(number) position
 * by position when inserting. The row's number is not stored in the struct; it is given when the
 * values are taken.
 */
#include "framework/calls/historyrows.h"

#include "framework/app/clock.h"

// Keeps the date and only the hour and minute, so seconds and milliseconds become zero; for
// example, 14:37:52.310 becomes 14:37:00.000.
QDateTime ToTheMinute(const QDateTime& moment) {
    QDateTime out = moment;
    out.setTime(QTime(moment.time().hour(), moment.time().minute()));
    return out;
}

QStringList TCallActionRow::Columns() {
    return {QStringLiteral("CALLNUMBER"), QStringLiteral("ACT_CO"),     QStringLiteral("PERSON_CO"),
            QStringLiteral("ASSIGNED"),   QStringLiteral("ACT_COMENT"), QStringLiteral("ACT_DATE"),
            QStringLiteral("ACTNUMBER"),  QStringLiteral("COMPLETED")};
}

// Matches Columns() one for one. moment fills both ACT_DATE and COMPLETED, so an action is
// recorded as done at the moment it is dated.
QVariantList TCallActionRow::Values(qint64 actionNumber) const {
    return {call, code, person, assigned, comment, moment, actionNumber, moment};
}

TCallActionRow CallActionRow(const QString& actionCode, const QString& personCode,
                             const QString& assignedTo, qint64 callNumber, const QString& comment,
                             const TClock& clock) {
    // The brace order follows the struct's fields, not the parameters, so callNumber comes first.
    // A comment longer than 80 characters keeps its first 80; a shorter one passes through
    // unchanged.
    return {callNumber, actionCode,       personCode,
            assignedTo, comment.left(80), ToTheMinute(clock.Now())};
}

QStringList TQueuedMessage::Columns() {
    return {QStringLiteral("MSGNUM"),   QStringLiteral("MESUSER"),   QStringLiteral("CLICON"),
            QStringLiteral("ESUBJECT"), QStringLiteral("OUTMESS"),   QStringLiteral("DATEQUEUED"),
            QStringLiteral("METHOD"),   QStringLiteral("EMAIL_SYS"), QStringLiteral("EMAIL_ADR")};
}

// Same order as Columns(): the message number goes first, under MSGNUM.
QVariantList TQueuedMessage::Values(qint64 messageNumber) const {
    return {messageNumber, user, contact, subject, text, queued, method, system, address};
}
