// One criteria rule of a saved-query column as it enters the statement. A
// rule is an operator phrase, a blank and a value ("Between": two values
// joined by " AND "): a number for a numeric column, otherwise one string
// literal in single quotes with its quotes doubled. Colons in a literal are
// doubled (the database layer reads ":" as a parameter); a date column's
// literal is a day in the short date format and becomes that day's
// time-stamp literal at midnight.
//
//   RuleAsSql("Equal To 'O''Brien'", "C")    // "Equal To 'O''Brien'"
//   RuleAsSql("Between 1 AND 5", "N")        // "Between 1 AND 5"
//   RuleAsSql("Greater Than '01/02/2026'", "D")
//       // "Greater Than {ts '2026-02-01 00::00::00'}"
#pragma once

#include <QString>

// The rule for the statement, or an empty text when the rule is not one of
// these forms.
QString RuleAsSql(const QString& rule, const QString& fieldType);
