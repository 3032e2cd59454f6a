// Turns dictionary rows into the statements that create a table and its
// indexes. The one place where the database's structure is made: a new data
// area, a database copied to another data source and the index check all
// come here.
//
//   for (const QString& sql : CreateTableStatements(dict, "QXCALLS", TSqlDialect::ForKind("F")))
//       db.ExecSQL(sql);
#pragma once

#include <QString>
#include <QStringList>

class TDictionary;
class TSqlDialect;
struct TDictIndex;
class THdbc;

// "CREATE TABLE ..." from the table's stored ("R") entries, in dictionary order.
QString CreateTableStatement(const TDictionary& dict, const QString& tableCode,
                             const TSqlDialect& dialect);
// "CREATE [UNIQUE] INDEX ..." for one index of the table's slots.
QString CreateIndexStatement(const TDictIndex& index, const QString& tableCode,
                             const TSqlDialect& dialect);
// The table followed by all its indexes.
QStringList CreateTableStatements(const TDictionary& dict, const QString& tableCode,
                                  const TSqlDialect& dialect);
// Runs them on the connection (inside whatever transaction is open).
void CreateTable(THdbc& db, const TDictionary& dict, const QString& tableCode,
                 const TSqlDialect& dialect);
