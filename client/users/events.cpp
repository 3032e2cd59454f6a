/*
 * Reads every qxsysact row as a TEvent and writes one event's recaudit flag back.
 */
#include "client/users/events.h"

#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectrows.h"

namespace {
// Every column is read as trimmed text, so a NULL gives an empty string.
QString Text(const TRows& r, int row, int column) {
    return r.Value(row, column).toString().trimmed();
}
}  // namespace

QVector<TEvent> ReadEvents(THdbc& db) {
    const TRows r = SelectRows(
        db, "select id, parent, actiondesc, auditable, recaudit from qxsysact order by id");
    QVector<TEvent> events;
    events.reserve(r.Count());
    for (int i = 0; i < r.Count(); ++i)
        events.append({Text(r, i, 0), Text(r, i, 1), Text(r, i, 2), Text(r, i, 3) == "T",
                       Text(r, i, 4) == "T"});
    return events;
}

void StoreEventAudited(THdbc& db, const QString& id, bool audited) {
    THstmt s(db);
    s.SetSQL(QStringLiteral("update qxsysact set recaudit = :audit where id = :id"));
    s.ParamByName(QStringLiteral("audit")) = audited ? QStringLiteral("T") : QStringLiteral("F");
    // An unknown id updates no row.
    s.ParamByName(QStringLiteral("id")) = id;
    s.Execute();
}
