// Turns the system's statement text into what an ODBC driver takes.
//
// ":name" is a named parameter and "::" one literal colon, wherever they
// stand (a colon inside a quoted value is written doubled); "?" outside
// quotes is a
// positional parameter. Named parameters become "?" markers; the same name
// may occur several times and each occurrence is bound to the one value.
//
//   ParsedSql p = ParseSql("select * from t where a = :code and b = '1::2'");
//   // p.text == "select * from t where a = ? and b = '1:2'"
//   // p.markers == {"code"}
#pragma once

#include <QString>
#include <QStringList>

struct ParsedSql {
    QString text;         // driver text with every parameter as "?"
    QStringList markers;  // one entry per "?", in order: a name, or "" for a positional "?"
    int positionalCount = 0;
};

ParsedSql ParseSql(const QString& sql);

// Text that must reach the driver exactly as written (an expression kept in
// the data dictionary, a value inside a quoted literal), made fit to stand
// in a statement text: every ':' doubled, so that none is read as a
// parameter.
//
//   sql += AsWrittenSql("to_char(dateopen, 'HH24:MI')");  // "...'HH24::MI')"
QString AsWrittenSql(const QString& text);

// A statement written to reach the driver as it stands (a hand-written
// query) in the system's convention, with one named parameter: every ':' is
// doubled as by AsWrittenSql, except where ":parameter" (any case, a whole
// name) stands outside quoted text, quoted names and comments, which stays
// that parameter. An empty `parameter` keeps none.
//
//   AsWrittenSqlWith("select * from t where d::date = :d and c like '%10:30%'", "d")
//   // "select * from t where d::::date = :d and c like '%10::30%'"
QString AsWrittenSqlWith(const QString& text, const QString& parameter);
