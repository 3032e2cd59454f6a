/*
 * Reads and writes the availability columns of the single settings row in qxcontrl, and lists the
 * users whose login lock is held now. Each call runs its own statement on the given connection,
 * and none of the three depends on another having run first.
 */
#include "client/users/availability.h"

#include "framework/login/loginlock.h"
#include "framework/sql/fullname.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectrows.h"

TSystemAvailability ReadSystemAvailability(THdbc& db) {
    const TRows r =
        SelectRows(db, QStringLiteral("select sysavail, sysavailms, sysavailmn from qxcontrl"));
    TSystemAvailability a;
    // When there is no settings row, the defaults come back: available, no message, zero minutes.
    if (r.IsEmpty()) return a;
    a.available = r.Value(0, 0).toString().trimmed() == QLatin1String("T");
    a.message = r.Value(0, 1).toString().trimmed();
    // A fractional value is rounded, so 4.6 becomes 5, and NULL becomes 0.
    a.minutes = r.Value(0, 2).isNull() ? 0 : qRound(r.Value(0, 2).toDouble());
    return a;
}

void StoreSystemAvailability(THdbc& db, const TSystemAvailability& availability) {
    THstmt s(db);
    // With no where clause, every row of qxcontrl is updated.
    s.SetSQL(QStringLiteral(
        "update qxcontrl set sysavail = :avail, sysavailms = :message, sysavailmn = :minutes"));
    s.ParamByName(QStringLiteral("avail")) =
        availability.available ? QStringLiteral("T") : QStringLiteral("F");
    s.ParamByName(QStringLiteral("message")) = availability.message;
    s.ParamByName(QStringLiteral("minutes")) = availability.minutes;
    s.Execute();
}

QVector<TLoggedInUser> LoggedInUsers(THdbc& db, const TSqlDialect& dialect) {
    const TRows r =
        SelectRows(db, QStringLiteral("select code, %1, lckfile from qxusers order by code")
                           .arg(FullNameExpression(dialect, QString(), QStringLiteral("sname"))));
    QVector<TLoggedInUser> users;
    for (int i = 0; i < r.Count(); ++i) {
        const QString lock = r.Value(i, 2).toString().trimmed();
        // Rows with a blank lock, or with a lock that is free now, are skipped, so only held locks
        // are listed.
        if (lock.isEmpty() || LoginLockIsFree(lock, false, db)) continue;
        users.append({r.Value(i, 0).toString().trimmed(), r.Value(i, 1).toString().trimmed()});
    }
    return users;
}
