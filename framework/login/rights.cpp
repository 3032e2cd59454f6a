/*
 * Answers rights questions from the qxsysper rows that allow an event, matching the user either by
 * its own code or through its groups in qxgrpusr, and reads the audit flag from qxsysact. HasRight
 * counts the allowing rows for one event. NavigatorRights reads all of the user's granted ids once
 * and tests the three suffixed ids against that set, so three rights cost one query.
 */
#include "framework/login/rights.h"

#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

QSet<QString> GrantedEvents(THdbc& db, const QString& userCode) {
    QSet<QString> out;
    THstmt s(db);
    s.SetSQL(QStringLiteral(
        "select actioncode from qxsysper where allow = 'T' and (usercode = :user or grpcode in "
        "(select grpcode from qxgrpusr where usrcode = :user))"));
    s.ParamByName(QStringLiteral("user")) = userCode;
    s.Execute();
    while (s.Fetch()) out.insert(s.Column(0).toString().trimmed());
    return out;
}

bool HasRight(THdbc& db, const QString& userCode, bool isAdmin, const QString& eventId) {
    // An administrator is granted every event and the database is not asked.
    if (isAdmin) return true;
    THstmt s(db);
    s.SetSQL(
        QStringLiteral("select count(*) from qxsysper where allow = 'T' and actioncode = :event "
                       "and (usercode = :user or "
                       "grpcode in (select grpcode from qxgrpusr where usrcode = :user))"));
    s.ParamByName(QStringLiteral("user")) = userCode;
    s.ParamByName(QStringLiteral("event")) = eventId.trimmed();
    s.Execute();
    // No fetched row, or a count of zero, means no row allows the event for the user or any of the
    // user's groups.
    return s.Fetch() && s.Column(0).toLongLong() > 0;
}

bool EventAudited(THdbc& db, const QString& eventId) {
    THstmt s(db);
    s.SetSQL(QStringLiteral("select recaudit from qxsysact where id = :id and recaudit = 'T'"));
    s.ParamByName(QStringLiteral("id")) = eventId;
    s.Execute();
    // The where clause already keeps only rows whose recaudit is 'T', so any row at all means
    // audited.
    return s.Fetch();
}

TNavigatorRights NavigatorRights(THdbc& db, const QString& userCode, bool isAdmin,
                                 const QString& eventKey) {
    TNavigatorRights r;
    // The defaults of TNavigatorRights are all true, so an administrator gets insert, edit and
    // delete.
    if (isAdmin) return r;
    const QSet<QString> granted = GrantedEvents(db, userCode);
    const QString key = eventKey.trimmed();
    // The key is trimmed first, so " CADT" looks up "CADTAD", "CADTED" and "CADTDL".
    r.insert = granted.contains(key + QStringLiteral("AD"));
    r.edit = granted.contains(key + QStringLiteral("ED"));
    r.remove = granted.contains(key + QStringLiteral("DL"));
    return r;
}
