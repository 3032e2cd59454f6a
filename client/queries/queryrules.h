// One criteria rule of a saved-query column as it enters the statement. A
// rule is an operator phrase, a blank and a value ("Between": two values
// joined by " AND "): a number for a numeric column, otherwise one string
// literal in single quotes with its quotes doubled. Colons in a literal are
// doubled (the database layer reads ":" as a parameter).
//
// A date column holds date-times, and its literal is a day in the short
// date format that stands for the whole day: the condition compares with
// the time stamps of the day's start and of the next day's start, so
// "Equal To" finds the day's rows, "Between" takes its end day whole and
// "Greater Than" starts after the whole day.
//
//   RuleAsSql("c.name", "Equal To 'O''Brien'", "C")    // "c.name Equal To 'O''Brien'"
//   RuleAsSql("c.n", "Between 1 AND 5", "N")           // "c.n Between 1 AND 5"
//   RuleAsSql("c.d", "Equal To '01/02/2026'", "D")
//       // "(c.d >= {ts '2026-02-01 00::00::00'} AND c.d < {ts '2026-02-02 00::00::00'})"
#pragma once

#include <QString>

// The condition on `expression`, or an empty text when the rule is not one
// of these forms. The phrases of other types stay as words for BuildFilter.
QString RuleAsSql(const QString& expression, const QString& rule, const QString& fieldType);

// The rule is one of these forms for the type.
bool IsRule(const QString& rule, const QString& fieldType);
