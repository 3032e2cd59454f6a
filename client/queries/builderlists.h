// What the query builder's lists show: the application tables a query can
// be made on, the detail tables of one of them, the columns of a table that
// may be queried, and the saved queries a user sees. Values are trimmed.
//
//   for (const TBuilderTable& t : QueryBaseTables(db)) CBTables->addItem(t.tabldesc);
//   QVector<TQueryEntry> fields = QueryableFields(db, "QXCALLS");
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "client/queries/querydictionary.h"

class THdbc;

struct TBuilderTable {
    QString code;
    QString tabldesc;
};

// qxddtabl rows of application tables ("D") that are not detail tables,
// by code.
QVector<TBuilderTable> QueryBaseTables(THdbc& db);
// The tables whose master is the table `masterCode`, by code.
QVector<TBuilderTable> QueryChildTables(THdbc& db, const QString& masterCode);
// The table's entries that allow queries, by alias (only code and
// field_alas are filled).
QVector<TQueryEntry> QueryableFields(THdbc& db, const QString& tableCode);
// The names of the saved queries that are public or the user's own, by name.
QStringList SavedQueryNames(THdbc& db, const QString& userCode);
