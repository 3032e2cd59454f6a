// Finding a row by the value of one column: the condition for each kind of
// value and the step that positions a data set on the first matching row of
// the table, taken in the table's key order.
//
//   TColumnCondition c = TextCondition("clname", typed, fullString, caseSensitive);
//   if (!LocateFirstMatch(db, "qxclient", dict.KeyColumns("QXCLIENT"), c, "clname", clients)) ...
//
// Searched values always go in as parameters; table and column names must be
// plain identifiers (otherwise EDatabaseUsage).
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class QDate;
class THdbc;
class TOEDataSet;

struct TColumnCondition {
    QString sql;                             // a condition on the column, with :name markers
    QList<QPair<QString, QVariant>> params;  // the values for the markers
};

// The text as typed: at the start of the value (partial) or the whole value,
// ignoring letter case unless caseSensitive. No character of the text is a
// wildcard.
TColumnCondition TextCondition(const QString& column, const QString& text, bool fullString,
                               bool caseSensitive);
// Exactly this value (a number, a code).
TColumnCondition EqualCondition(const QString& column, const QVariant& value);
// A date-time on this day, at any time of it.
TColumnCondition DayCondition(const QString& column, const QDate& day);

// Runs the condition on the table and moves the data set to the first
// matching row that it holds, in the order of keyColumns (the table's key).
// Rows are found in the data set by their key columns, or by the searched
// column when the data set lacks a key column or the table has no key.
// False, with the data set where it was, when no row of it matches.
bool LocateFirstMatch(THdbc& db, const QString& table, const QStringList& keyColumns,
                      const TColumnCondition& condition, const QString& column,
                      TOEDataSet& dataSet);
