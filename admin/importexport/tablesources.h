// Opening the table an import reads from: a dBase or Paradox file, a table
// of an Access database, or a table or view of an ODBC data source. Every
// failure raises ETableRead with the reason.
//
//   auto reader = OpenSourceTable(importwizard::DBase, "/data/clients.dbf", {});
//   while (reader->Next()) ... reader->Text(0) ...
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "platform/dbf/tablereader.h"

// `source`: the table file (Paradox, dBase), the Access database file or
// the ODBC connect string; `table`: the table within an Access or ODBC
// source (an ODBC table as its list shows it: "owner.name" or the name).
std::unique_ptr<TTableReader> OpenSourceTable(int format, const QString& source,
                                              const QString& table);

// The tables of an Access or ODBC source, as they are listed to choose from.
QStringList ListSourceTableNames(int format, const QString& source);
