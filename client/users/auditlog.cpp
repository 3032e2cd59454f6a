/*
 * Builds the paged statement on the system log, with an optional user filter bound as a parameter,
 * and reads one page of lines. It also reads the user codes for the viewer's list.
 */
#include "client/users/auditlog.h"

#include "framework/sql/sqldialect.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectrows.h"

QString TAuditLog::PageSql(int offset, int count) const {
    QString sql = QStringLiteral("select lgdatetime, lguser, lgevent from qxsyslog");
    // The code is bound as :user in ReadPage and never pasted into the SQL, so this condition and
    // ReadPage's binding must stay together.
    if (!user_.isEmpty()) sql += QStringLiteral(" where lguser = :user");
    // Sorting by user and event after time puts lines with the same time in a fixed order, so
    // paging by offset returns stable pages.
    sql += QStringLiteral(" order by lgdatetime, lguser, lgevent");
    return dialect_.LimitRows(sql, count, offset);
}

QVector<TAuditLine> TAuditLog::ReadPage(int offset, int count) const {
    THstmt s(db_);
    s.SetSQL(PageSql(offset, count));
    if (!user_.isEmpty()) s.ParamByName(QStringLiteral("user")) = user_;
    s.Execute();
    QVector<TAuditLine> lines;
    lines.reserve(count);
    while (s.Fetch())
        lines.append(
            {s.Column(0).toDateTime(), s.Column(1).toString().trimmed(), s.Column(2).toString()});
    s.Close();
    return lines;
}

QStringList TAuditLog::UserCodes(THdbc& db) {
    const TRows r = SelectRows(db, QStringLiteral("select code from qxusers order by code"));
    QStringList codes;
    for (int i = 0; i < r.Count(); ++i) codes << r.Value(i, 0).toString().trimmed();
    return codes;
}
