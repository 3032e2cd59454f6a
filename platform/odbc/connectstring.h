// Values written into an ODBC connection string.
//
//   cs = "DSN=" + BraceConnectValue(dsn) + ";PWD=" + BraceConnectValue(password);
#pragma once

#include <QString>

// The value braced when it holds characters that would end it or change the
// string (";", "{", "}", "=", a leading or trailing space); a "}" inside is
// doubled.
QString BraceConnectValue(const QString& value);
