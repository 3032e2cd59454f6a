// The kinds of database a copy can be written as, and which one a data
// source's driver speaks.
#pragma once

#include <QList>
#include <QString>

struct TSqlFlavor {
    QString caption;  // as listed: "SQLite (desktop)", "PostgreSQL", ...
    QString kind;     // "F", "C2", "C1"
};

// In the order the flavour list shows them.
QList<TSqlFlavor> SqlFlavors();

// The flavour index for a driver's name or description ("SQLite3",
// "PostgreSQL Unicode", "psqlodbcw.so", "ODBC Driver 18 for SQL Server"),
// or -1 when none fits.
int FlavorForDriver(const QString& driver);
