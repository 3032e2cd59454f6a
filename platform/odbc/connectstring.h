// Values written into and read from an ODBC connection string.
//
//   cs = "DSN=" + BraceConnectValue(dsn) + ";PWD=" + BraceConnectValue(password);
//   for (const TConnectAttribute& a : SplitConnectString(cs)) ... a.key, a.value ...
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The value braced when it holds characters that would end it or change the
// string (";", "{", "}", "=", a leading or trailing space); a "}" inside is
// doubled.
QString BraceConnectValue(const QString& value);

struct TConnectAttribute {
    QString key;    // trimmed, as written
    QString value;  // unbraced, "}}" read as "}"
    QString text;   // the attribute as written, without its ";"
};

// The attributes of a connection string, in order; empty ones are skipped.
// Braced values may hold ";" and doubled "}}".
QList<TConnectAttribute> SplitConnectString(const QString& connect);

// The value of the first attribute named `key` (any case); empty when none.
QString ConnectAttribute(const QString& connect, const QString& key);

// The string without the attributes named (any case), e.g. every password:
// DropConnectAttributes("DSN=x;PWD={a;b}", {"PWD", "Password"}) == "DSN=x".
QString DropConnectAttributes(const QString& connect, const QStringList& names);
