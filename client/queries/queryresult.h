// What a saved query's result window shows: the query as the user sees it,
// the statement of each part and the grid columns of a generated part. The
// statements are the generator's (BuildQueryStatement over the query's
// column rows), or the query's own texts when it overrides them, which run
// as written (a ':' in them is text) but for the detail's link parameter
// (":" and the detail table's masterkey). Either kind is run by
// TResultParts, so a text that is not one SELECT is refused.
//
//   auto result = ReadQueryResult(db, scratch, login.UserCode, kind, "Open calls");
//   if (result && result->base.opens) parts.Start(result->base.sql, result->detail.sql);
#pragma once

#include <QString>
#include <QVector>
#include <optional>

#include "client/queries/querysql.h"
#include "client/queries/savedquerystore.h"

class THdbc;
class TOEDataSet;

struct TQueryResultPart {
    bool opens = false;  // false: the part has no column rows and shows nothing
    QString sql;         // the system's convention; for the detail: with its link to the base row
    bool ownColumns = false;  // a hand-written statement: the grid shows its own columns
    QVector<TQueryTitle> titles;
};

struct TQueryResult {
    TSavedQueryHeader header;
    bool tableFound = false;  // the base table is in the dictionary
    bool hasDetail = false;
    QString linkExpression;  // the base result's column the detail follows
    TQueryResultPart base;
    TQueryResultPart detail;
};

// nullopt when the user sees no query of that name (it was deleted since
// the menu was built). The column rows are read through `scratch`.
std::optional<TQueryResult> ReadQueryResult(THdbc& db, TOEDataSet& scratch, const QString& userCode,
                                            const QString& databaseKind, const QString& name);

// The base result's column whose value is the call that a double-click on a
// row opens: the calls table's first index column when the query is on
// "Calls", asks for it (dblclick 0) and the table has a window; empty
// otherwise.
QString CallKeyColumn(THdbc& db, const QString& userCode, const QString& name);
