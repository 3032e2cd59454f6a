/*
 * Assembles what a saved query's result window runs. It finds the user's saved header, reads the
 * base table and the optional detail table, and then either takes the header's own SQL texts or
 * generates each part's statement from the column rows read through scratch. An unknown base table
 * returns the header with both parts closed. CallKeyColumn separately decides which base column a
 * double-click follows.
 */
#include "client/queries/queryresult.h"

#include "client/queries/querydictionary.h"
#include "client/queries/savedquerypart.h"
#include "platform/odbc/selectrows.h"
#include "platform/odbc/sqltext.h"

namespace {

// A blank text, like a part without columns, opens nothing. The text runs
// as written; only a detail's own link parameter is bound.
TQueryResultPart OwnStatement(const QString& sql, const QString& linkParameter = QString()) {
    TQueryResultPart part;
    part.opens = !sql.trimmed().isEmpty();
    part.sql = AsWrittenSqlWith(sql, linkParameter);
    // No titles are generated for a hand-written text, so ownColumns tells the grid to take its
    // columns from the result.
    part.ownColumns = true;
    return part;
}

TQueryResultPart Generated(const TQueryPart& part, const TQueryStatement& s,
                           const QString& linkCondition) {
    TQueryResultPart p;
    // A part without columns returns the default part, which has opens false, no SQL and no
    // titles.
    if (s.NoColumns) return p;
    p.opens = true;
    // The detail's link condition is ANDed onto any criteria. The base passes an empty condition
    // and runs the plain text.
    p.sql = linkCondition.isEmpty() ? s.Text() : s.TextWith(linkCondition);
    p.titles = GenTitles(part);
    return p;
}

}  // namespace

std::optional<TQueryResult> ReadQueryResult(THdbc& db, TOEDataSet& scratch, const QString& userCode,
                                            const QString& databaseKind, const QString& name) {
    const auto header = FindSavedQuery(db, userCode, name);
    if (!header) return std::nullopt;
    TQueryResult r;
    r.header = *header;
    const TQueryTable base = ReadQueryTable(db, header->qrytable);
    // Callers must check tableFound first, because this early return leaves both parts closed and
    // the link empty.
    r.tableFound = !base.code.isEmpty();
    if (!r.tableFound) return r;
    r.hasDetail = !header->detailtabl.trimmed().isEmpty();
    const TQueryTable detail = r.hasDetail ? ReadQueryTable(db, header->detailtabl) : TQueryTable();
    // The link expression needs both tables. If the detail table is not in the dictionary, the
    // link stays empty and no generated detail is built.
    if (r.hasDetail && !detail.code.isEmpty()) r.linkExpression = QueryLinkExpression(base, detail);
    // Overriding queries never read column rows, and the detail's parameter name is the detail
    // table's masterkey (empty if that table is unknown).
    if (header->sqloveride) {
        r.base = OwnStatement(header->sqlmaster);
        if (r.hasDetail) r.detail = OwnStatement(header->sqldetail, detail.masterkey);
        return r;
    }
    const TQueryPart basePart = ReadSavedQueryPart(scratch, base, name, QStringLiteral("H"));
    r.base =
        Generated(basePart, BuildQueryStatement(basePart, r.linkExpression, databaseKind, userCode),
                  QString());
    if (r.hasDetail && !detail.code.isEmpty()) {
        const TQueryPart detailPart =
            ReadSavedQueryPart(scratch, detail, name, QStringLiteral("D"));
        r.detail = Generated(detailPart,
                             BuildQueryStatement(detailPart, QString(), databaseKind, userCode),
                             QueryLinkCondition(detail));
    }
    return r;
}

QString CallKeyColumn(THdbc& db, const QString& userCode, const QString& name) {
    const auto header = FindSavedQuery(db, userCode, name);
    static const QString calls = QStringLiteral("Calls");
    // Only a found query on exactly "Calls" with dblclick 0 has a call key. Every other case
    // returns empty before qxddtabl is read.
    if (!header || header->dblclick != 0 || header->qrytable != calls) return QString();
    // Stored values may carry blanks, so the rows are matched here, trimmed.
    const TRows tables =
        SelectRows(db, QStringLiteral("select tabldesc, formname, indtag1 from qxddtabl"));
    for (int i = 0; i < tables.Count(); ++i) {
        if (tables.Value(i, QStringLiteral("tabldesc")).toString().trimmed() != calls) continue;
        // The first Calls row decides. Without a formname there is no window to open, so the
        // result is empty even if a later row has one.
        if (tables.Value(i, QStringLiteral("formname")).toString().trimmed().isEmpty())
            return QString();
        return tables.Value(i, QStringLiteral("indtag1")).toString().trimmed();
    }
    return QString();
}
