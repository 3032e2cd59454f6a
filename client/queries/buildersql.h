// The query builder's reading of a part: its column grid (per column the
// alias, the criteria text, "YES"/"NO" for visible and the dictionary code)
// and its sort lists (aliases, with "Ascending"/"Descending" alongside).
// Each column's entry is found by its alias among the table's entries; a
// column without one is left out.
//
//   QString sql = BuildSQL(table, grid, sortFields, sortTypes, link, login, queryName);
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "client/queries/querysql.h"

struct TLoginState;

struct TBuilderColumn {
    QString alias;
    QString criteria;
    QString visible;  // "YES" or "NO"
    QString code;
};

TQueryPart BuilderQueryPart(const TQueryTable& table, const QVector<TBuilderColumn>& grid,
                            const QStringList& sortFields, const QStringList& sortTypes,
                            const QString& queryName);

// The part's statement (see BuildQueryStatement).
QString BuildSQL(const TQueryTable& table, const QVector<TBuilderColumn>& grid,
                 const QStringList& sortFields, const QStringList& sortTypes,
                 const QString& linkExpression, const TLoginState& login, const QString& queryName);

// The preview grid's columns.
QVector<TQueryTitle> GenTitles(const TQueryTable& table, const QVector<TBuilderColumn>& grid);
