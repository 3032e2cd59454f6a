// Repairs of a column where the database cannot change it in place
// (SQLite): the table is made again with the column added, changed or left
// out, its rows copied, the old table dropped and the new one renamed, all
// in one transaction with the table's indexes.
#pragma once

#include <QString>
#include <QStringList>

class THdbc;

// The value a NOT NULL column of the type letter takes in rows that had
// none: '', 0 or the zero date-time.
QString ZeroLiteral(const QString& typeLetter);

// BEGIN … COMMIT remaking the table. type is the column's new type, empty to
// leave the column out; the other columns keep their declared types, and the
// table keeps its indexes (those on a column left out go with it).
QStringList RebuildTableStatements(THdbc& db, const QString& table, const QString& column,
                                   const QString& type, bool notNull, const QString& typeLetter);
