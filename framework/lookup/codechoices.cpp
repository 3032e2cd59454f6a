/*
 * Reads code and text pairs from a code table, with every table and column name passed through
 * CheckedSimpleName before it joins the statement.
 */
#include "framework/lookup/codechoices.h"

#include "framework/sql/sqlidentifier.h"
#include "platform/odbc/hstmt.h"

QList<TCodeChoice> ReadCodeChoices(THdbc& db, const TCodeTable& from) {
    // An empty order falls back to the text column.
    const QString order = from.order.isEmpty() ? from.text : from.order;
    THstmt s(db);
    s.SetSQL("select " + CheckedSimpleName(from.code) + ", " + CheckedSimpleName(from.text) +
             " from " + CheckedSimpleName(from.table) + " order by " + CheckedSimpleName(order));
    s.Execute();
    QList<TCodeChoice> choices;
    while (s.Fetch())
        choices.append({s.Column(0).toString().trimmed(), s.Column(1).toString().trimmed()});
    return choices;
}
