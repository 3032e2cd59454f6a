/*
 * Writes one qxsyslog row: the moment is formatted into the statement text, user and text are
 * bound as named parameters, and execution errors propagate.
 */
#include "framework/sql/systemlog.h"

#include <QDateTime>
#include <QString>

#include "framework/sql/hkw_lib.h"
#include "platform/odbc/hstmt.h"

void WriteSystemLog(THdbc& db, const QDateTime& moment, const QString& userCode,
                    const QString& text) {
    THstmt s(db);
    s.SetSQL(QStringLiteral(
                 "INSERT INTO qxsyslog (lgdatetime, lguser, lgevent) VALUES (%1, :user, :text)")
                 .arg(SqlTimestampLiteral(moment)));
    s.ParamByName(QStringLiteral("user")) = userCode;
    s.ParamByName(QStringLiteral("text")) = text;
    s.Execute();
}
