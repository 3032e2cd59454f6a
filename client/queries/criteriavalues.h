// What the criteria editor offers as a value for a column's rule: the values
// the column holds in the database, or the data variables the dictionary
// keeps for its code (qxddvari.vardesc, such as "User Logged In").
//
// Values are shown as the value boxes take them: dates as dd/MM/yyyy,
// numbers without trailing zeros; empty (null) values are left out.
//
//   QStringList v = ReadColumnValues(db, TSqlDialect::ForKind(kind), *entry);
//   QStringList w = ReadDataVariables(db, entry->code);
#pragma once

#include <QString>
#include <QStringList>

class THdbc;
class TSqlDialect;
struct TQueryEntry;

// The statement listing the column's distinct values: a stored column ("R")
// from its table in ascending order; a calculated one ("C") by its
// expression for the database kind under its alias; a lookup ("V") from its
// reference table under its alias. Dictionary names must be plain
// identifiers (EDatabaseUsage otherwise); empty for any other kind.
QString ColumnValuesSql(const TQueryEntry& entry, const QString& databaseKind);

// Runs that statement as one read-only SELECT (refusals as EStoredQuery).
QStringList ReadColumnValues(THdbc& db, const TSqlDialect& dialect, const TQueryEntry& entry);

// The vardesc of the qxddvari rows of the code, trimmed.
QStringList ReadDataVariables(THdbc& db, const QString& code);
