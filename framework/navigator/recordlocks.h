// Record locks: the qxlocks rows that say which user is changing which
// record, so that two users never edit the same record at once.
//
// There is one row per locked record (its table and record key), naming the
// user who holds it and whether the lock is active. A user may hold any
// number of records, of one table or several. Taking a lock is atomic: lock
// takers wait for each other inside one short transaction, so of two users
// who ask at once exactly one gets it. A lock whose holder is no longer
// logged in (his login lock is free) is taken over.
//
//   LockRecord(db, "JANE", "QXCLIENT", "ACME");   // raises when someone holds it
//   ...
//   UnlockRecord(db, "JANE", "QXCLIENT", "ACME");
#pragma once

#include <QString>

class THdbc;

// Takes the lock, or raises TRecordRuleError "User <holder> is currently
// updating this record - you cannot edit it at this time" when a logged-in
// user holds it (the same user in another window included). Runs in its own
// transaction unless one is open.
void LockRecord(THdbc& db, const QString& userCode, const QString& table, const QString& key);

// Releases the user's lock on the record (nothing when he holds none).
void UnlockRecord(THdbc& db, const QString& userCode, const QString& table, const QString& key);

// Releases every lock the user holds.
void UnlockAllRecords(THdbc& db, const QString& userCode);

// The user holding an active lock on the record; empty when nobody does.
QString RecordLockHolder(THdbc& db, const QString& table, const QString& key);

// Whether the holder is no longer logged in: his qxusers row has no login
// lock, or one that nobody holds (LoginLockIsFree); a user without a row
// counts as logged out.
bool LockHolderLockFree(THdbc& db, const QString& holder);
