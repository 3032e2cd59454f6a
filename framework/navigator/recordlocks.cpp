#include "framework/navigator/recordlocks.h"

#include "framework/login/loginlock.h"
#include "framework/navigator/recordruleerror.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

namespace {

void Bind(THstmt& s, const QString& user, const QString& table, const QString& key) {
    if (s.ParamNames().contains(QStringLiteral("user"), Qt::CaseInsensitive))
        s.ParamByName(QStringLiteral("user")) = user;
    s.ParamByName(QStringLiteral("tbl")) = table;
    s.ParamByName(QStringLiteral("rkey")) = key;
}

long Exec(THdbc& db, const QString& sql, const QString& user, const QString& table,
          const QString& key) {
    THstmt s(db);
    s.SetSQL(sql);
    Bind(s, user, table, key);
    s.Execute();
    return s.RowCount();
}

// Lock takers wait for each other: the transaction first writes the
// settings row (changing nothing), which the database lets only one
// transaction do at a time. What it then reads of qxlocks nobody else
// changes before it commits.
void WaitForOtherLockTakers(THdbc& db) {
    db.ExecSQL(QStringLiteral("UPDATE qxcontrl SET sysavail = sysavail"));
}

// Inside the transaction: takes the lock, or returns the logged-in user who
// holds it.
QString Take(THdbc& db, const QString& user, const QString& table, const QString& key) {
    WaitForOtherLockTakers(db);
    const QString holder = RecordLockHolder(db, table, key);
    if (!holder.isEmpty()) {
        if (!LockHolderLockFree(db, holder)) return holder;
        // The holder is gone: his lock is taken over.
        Exec(db,
             QStringLiteral("UPDATE qxlocks SET curuserid = :user WHERE curobjid = :tbl "
                            "AND curobjkey = :rkey AND lockactive = 'T'"),
             user, table, key);
        return QString();
    }
    // One row per record: released rows of it make way for the new one.
    Exec(db, QStringLiteral("DELETE FROM qxlocks WHERE curobjid = :tbl AND curobjkey = :rkey"),
         user, table, key);
    Exec(db,
         QStringLiteral("INSERT INTO qxlocks (curuserid, curobjid, curobjkey, lockactive) "
                        "VALUES (:user, :tbl, :rkey, 'T')"),
         user, table, key);
    return QString();
}

}  // namespace

void LockRecord(THdbc& db, const QString& userCode, const QString& table, const QString& key) {
    QString holder;
    {
        TTransaction transaction(db, TTransaction::kJoinOpen);
        holder = Take(db, userCode, table, key);
        if (holder.isEmpty()) transaction.Commit();  // refused: nothing of it stays
    }
    if (!holder.isEmpty())
        throw TRecordRuleError(QStringLiteral("User ") + holder +
                               QStringLiteral(" is currently updating this record - you cannot "
                                              "edit it at this time"));
}

void UnlockRecord(THdbc& db, const QString& userCode, const QString& table, const QString& key) {
    Exec(db,
         QStringLiteral("UPDATE qxlocks SET lockactive = 'F' WHERE curuserid = :user "
                        "AND curobjid = :tbl AND curobjkey = :rkey"),
         userCode, table, key);
}

void UnlockAllRecords(THdbc& db, const QString& userCode) {
    THstmt s(db);
    s.SetSQL(QStringLiteral("UPDATE qxlocks SET lockactive = 'F' WHERE curuserid = :user"));
    s.ParamByName(QStringLiteral("user")) = userCode;
    s.Execute();
}

QString RecordLockHolder(THdbc& db, const QString& table, const QString& key) {
    THstmt s(db);
    s.SetSQL(
        QStringLiteral("SELECT curuserid FROM qxlocks WHERE curobjid = :tbl "
                       "AND curobjkey = :rkey AND lockactive = 'T'"));
    Bind(s, QString(), table, key);
    s.Execute();
    const QString holder = s.Fetch() ? s.Column(0).toString().trimmed() : QString();
    s.Close();
    return holder;
}

bool LockHolderLockFree(THdbc& db, const QString& holder) {
    THstmt s(db);
    s.SetSQL(QStringLiteral("SELECT lckfile FROM qxusers WHERE code = :code"));
    s.ParamByName(QStringLiteral("code")) = holder;
    s.Execute();
    const bool found = s.Fetch();
    const QString spec = found ? s.Column(0).toString() : QString();
    s.Close();
    if (!found) return true;
    return LoginLockIsFree(spec, false, db);
}
