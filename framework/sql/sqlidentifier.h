// Table and column names that come from stored data (the data dictionary)
// enter statement text only when they are plain identifiers: a letter or "_"
// followed by letters, digits and "_", optionally qualified by one table
// name ("qxclient.clname").
//
//   sql = "select " + CheckedIdentifier(entry.field_name) + " from " + CheckedIdentifier(table);
#pragma once

#include <QString>

bool IsPlainIdentifier(const QString& name);

// The trimmed name, or EDatabaseUsage "Invalid table or column name: ..."
// when it is not a plain identifier.
QString CheckedIdentifier(const QString& name);

// The same for a name that must stand alone (a table or a column of one
// table, no "table." prefix).
QString CheckedSimpleName(const QString& name);
