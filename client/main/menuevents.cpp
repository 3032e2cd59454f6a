/*
 * Reads every row of qxsysact over the given connection into TMenuEvent values, in fetch order,
 * with all three text columns trimmed.
 */
#include "client/main/menuevents.h"

#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

QList<TMenuEvent> ReadMenuEvents(THdbc& db) {
    QList<TMenuEvent> events;
    THstmt s(db);
    s.SetSQL(QStringLiteral("select id, menuname, menuname2 from qxsysact"));
    s.Execute();
    while (s.Fetch())
        events.append({s.Column(0).toString().trimmed(), s.Column(1).toString().trimmed(),
                       s.Column(2).toString().trimmed()});
    return events;
}
