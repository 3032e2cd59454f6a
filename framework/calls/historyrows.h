// The rows that record what happened to a call and what is to be sent: an
// action of the call's history (qxaction) and a message waiting in the
// outgoing queue (qxoutmes), each with the columns it fills and the values
// it writes under its number. AddCallAction and QueueOutgoingMessage write
// them one at a time; TCallHistoryBatch writes many at once.
//
//   TCallActionRow a = CallActionRow("EACTION", user, user, 1042, comment, clock);
//   bulk.Add(a.Values(7));   // columns: TCallActionRow::Columns()
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

class TClock;

struct TCallActionRow {
    qint64 call = 0;
    QString code;
    QString person;
    QString assigned;
    QString comment;   // at most 80 characters
    QDateTime moment;  // dated and completed, to the minute

    static QStringList Columns();
    QVariantList Values(qint64 actionNumber) const;
};

// An action of the call dated now by the clock, its comment cut to 80
// characters.
TCallActionRow CallActionRow(const QString& actionCode, const QString& personCode,
                             const QString& assignedTo, qint64 callNumber, const QString& comment,
                             const TClock& clock);

struct TQueuedMessage {
    QString user;
    QString contact;
    QString subject;  // at most 40 characters
    QString text;
    QString method;
    QString system;  // e-mail system and address, for method "E"
    QString address;
    QDateTime queued;  // to the minute

    static QStringList Columns();
    QVariantList Values(qint64 messageNumber) const;
};

// A time as the history and the queue write it: seconds are always 00.
QDateTime ToTheMinute(const QDateTime& moment);
