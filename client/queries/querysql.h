// The statement of one part of a saved query (its base part or its detail
// part), made from the part's columns: select items, criteria groups, the
// FROM clause (the part's table and an outer join for each lookup, so that
// a description never removes a row) and sort list. The result window and the query builder
// each read their own column list into a TQueryPart and call
// BuildQueryStatement.
//
//   TQueryStatement s = BuildQueryStatement(part, link, login.DatabaseKind, login.UserCode);
//   if (!s.NoColumns) sql = s.Text();
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "client/queries/querydictionary.h"

struct TQueryColumn {
    TQueryEntry entry;
    QString criteria;  // comma text of rules; empty for none
    bool visible = false;
    QString title;  // the grid column's title
};

struct TQuerySortItem {
    TQueryEntry entry;
    bool descending = false;
};

// Columns whose entry is not among the table's entries are left out by the
// readers: they make no SQL and no grid column.
struct TQueryPart {
    QString queryName;  // names the query in refusals
    QString tableCode;
    QVector<TQueryColumn> columns;
    QVector<TQuerySortItem> sort;  // in sort order
};

struct TQueryStatement {
    bool NoColumns = true;  // the select list has no item of the part's columns
    QStringList select;
    QString from;     // the table and its lookup joins
    QString where;    // " WHERE ..." or empty
    QString orderBy;  // " ORDER BY ..." or empty

    QString Text() const;
    // The statement with `condition` added to its WHERE clause, ahead of the
    // ORDER BY clause.
    QString TextWith(const QString& condition) const;
};

// Refuses a rule that is not an operator phrase followed by a value of the
// column's type with EStoredQuery, naming the query, the column and the
// rule. Dictionary names that enter the text as names must be plain
// identifiers (EDatabaseUsage otherwise).
TQueryStatement BuildQueryStatement(const TQueryPart& part, const QString& linkExpression,
                                    const QString& databaseKind, const QString& userCode);

// The criteria words of a WHERE text turned into SQL operators, and "User
// Logged In" into the user's code, throughout the text.
QString BuildFilter(const QString& whereText, const QString& userCode);

// One column of a result grid: its title and the result column it shows.
struct TQueryTitle {
    QString title;
    QString field;
};

// One title per visible column, in order.
QVector<TQueryTitle> GenTitles(const TQueryPart& part);
