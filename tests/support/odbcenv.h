// Gives each test process private ODBC configuration files: a driver list
// naming the SQLite and PostgreSQL drivers by path (without the system's
// communication logs) and an empty user DSN file. Call before any ODBC use.
#pragma once

#include <QString>

namespace testenv {

void PrepareOdbc();
QString OdbcDir();         // the folder holding odbcinst.ini and odbc.ini
QString SqliteDriver();    // path of the SQLite ODBC driver
QString PostgresDriver();  // path of the PostgreSQL (Unicode) ODBC driver
// A connection string for an SQLite database file.
QString SqliteConnectString(const QString& file);

}  // namespace testenv
