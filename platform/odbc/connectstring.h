// Values written into an ODBC connection string.
//
//   cs = "DSN=" + BraceConnectValue(dsn) + ";PWD=" + BraceConnectValue(password);
#pragma once

#include <QString>
#include <QStringList>

// The value braced when it holds characters that would end it or change the
// string (";", "{", "}", "=", a leading or trailing space); a "}" inside is
// doubled.
QString BraceConnectValue(const QString& value);

// The string without the attributes named (any case), e.g. every password:
// DropConnectAttributes("DSN=x;PWD={a;b}", {"PWD", "Password"}) == "DSN=x".
// Braced values may hold ";" and doubled "}}".
QString DropConnectAttributes(const QString& connect, const QStringList& names);
