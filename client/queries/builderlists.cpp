/*
 * Runs the query builder's list queries on qxddtabl, qxddflds and qxqryhed and turns the rows into
 * plain values, trimming every text.
 */
#include "client/queries/builderlists.h"

#include "platform/odbc/selectrows.h"

namespace {

// Trimmed, so padded database values compare and display cleanly.
QString Text(const TRows& rows, int row, const char* column) {
    return rows.Value(row, QString::fromLatin1(column)).toString().trimmed();
}

// Keeps the row order of the query.
QVector<TBuilderTable> Tables(const TRows& rows) {
    QVector<TBuilderTable> tables;
    for (int i = 0; i < rows.Count(); ++i)
        tables << TBuilderTable{Text(rows, i, "code"), Text(rows, i, "tabldesc")};
    return tables;
}

}  // namespace

QVector<TBuilderTable> QueryBaseTables(THdbc& db) {
    return Tables(SelectRows(db, QStringLiteral("select code, tabldesc from qxddtabl where "
                                                "isdetail = 'F' and type = 'D' order by code")));
}

// Child tables are those whose mastertbl equals the given code, passed as a bound parameter.
QVector<TBuilderTable> QueryChildTables(THdbc& db, const QString& masterCode) {
    return Tables(SelectRows(
        db,
        QStringLiteral("select code, tabldesc from qxddtabl where mastertbl = :code order by code"),
        {{QStringLiteral("code"), masterCode}}));
}

QVector<TQueryEntry> QueryableFields(THdbc& db, const QString& tableCode) {
    const TRows rows =
        SelectRows(db,
                   QStringLiteral("select code, field_alas from qxddflds where "
                                  "tbl = :tbl and allowquery = 'T' order by field_alas"),
                   {{QStringLiteral("tbl"), tableCode}});
    QVector<TQueryEntry> entries;
    for (int i = 0; i < rows.Count(); ++i) {
        TQueryEntry e;
        e.code = Text(rows, i, "code");
        e.field_alas = Text(rows, i, "field_alas");
        entries << e;
    }
    return entries;
}

QStringList SavedQueryNames(THdbc& db, const QString& userCode) {
    const TRows rows =
        SelectRows(db,
                   QStringLiteral("select qryname from qxqryhed where qrypublic = 'T' "
                                  "or qryowner = :owner order by qryname"),
                   {{QStringLiteral("owner"), userCode}});
    QStringList names;
    // The single selected column is read by position.
    for (int i = 0; i < rows.Count(); ++i) names << rows.Value(i, 0).toString().trimmed();
    return names;
}
