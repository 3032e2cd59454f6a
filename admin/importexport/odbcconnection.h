// What the "&Connect..." dialog of an ODBC import source holds: a data
// source with a user and password, or a whole connect string (its password
// kept apart, so that it is never shown). The connect string built from it
// is complete: the driver is never asked to prompt.
//
//   TOdbcConnection c = ReadOdbcConnection("DSN=calls;UID=jo;PWD=x");
//   c.user = "ann";
//   OdbcConnectString(c) == "DSN=calls;UID=ann;PWD=x"
#pragma once

#include <QString>

struct TOdbcConnection {
    QString dataSource;     // empty: connectString is used
    QString connectString;  // without its password
    QString user;
    QString password;
};

// A connect string made of DSN, UID and PWD alone reads as a data source
// with its user and password; any other as a connect string, its password
// ("PWD" or "Password") taken out of it.
TOdbcConnection ReadOdbcConnection(const QString& connect);

// The connect string with its password ("PWD" or "Password") taken out.
QString WithoutPassword(const QString& connect);

// "DSN=..;UID=..;PWD=.." (user and password when given; values braced when
// they need it), or the connect string with the user and password given
// put in place of its own.
QString OdbcConnectString(const TOdbcConnection& connection);
