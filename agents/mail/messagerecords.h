// The agent's record of the messages it has read, one qxmailid row per
// message of an e-mail system: the message's unique id, the call made from
// it and the passes whose files could not be stored. The table's key
// (e-mail system, unique id) lets the database refuse a second call from
// one message.
//
//   const QString id = MessageIdFor(entry.uid, raw);
//   TMessageRecord r = ReadMessageRecord(db, "SUPPORT", id);
//   if (r.callNumber) ... only delete the message ...
//   RecordCall(db, "SUPPORT", id, call);   // inside the call's transaction
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

class THdbc;
class TSqlDialect;

namespace quenmail {

// A data area made before the table was gets it, with its dictionary rows
// as delivered, in one transaction. Nothing when it is there.
void EnsureMessageRecords(THdbc& db, const TSqlDialect& dialect);

// The id a message is recorded by: its POP3 unique id (UIDL); a digest of
// one longer than the column holds; without a unique id (a server that does
// not offer UIDL), a digest of the message itself. A digest carries a blank,
// which no unique id holds.
QString MessageIdFor(const QByteArray& uniqueId, const QByteArray& message);

struct TMessageRecord {
    qint64 callNumber = 0;  // 0: no call was made from the message
    int failedPasses = 0;
    bool found = false;  // the message has a row
};

TMessageRecord ReadMessageRecord(THdbc& db, const QString& system, const QString& id);
// The records of several messages in one statement, by id; a message
// without a row is not in the result.
QHash<QString, TMessageRecord> ReadMessageRecords(THdbc& db, const QString& system,
                                                  const QStringList& ids);

// Counts one more pass that could not store the message's files; returns
// the count. Commits at once.
int CountFailedPass(THdbc& db, const QString& system, const QString& id);

// Records the call made from the message, in the caller's transaction.
// Raises the database's error when the message already has a call.
// rowFound: what ReadMessageRecord found; a message without a row is
// inserted at once.
void RecordCall(THdbc& db, const QString& system, const QString& id, qint64 callNumber,
                bool rowFound = true);

}  // namespace quenmail
