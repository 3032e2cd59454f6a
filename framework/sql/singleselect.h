// Checks that text one user wrote for others to run is one SELECT statement
// (a leading WITH is allowed) and returns the statement without its
// trailing ";" and whatever comments follow it. Anything else is refused
// with EStoredQuery: a second statement, a statement that is not a SELECT,
// a SELECT that writes (INTO, FOR UPDATE, a data-changing WITH part).
//
// Quoted text, quoted names and comments are skipped as the databases read
// them. Where the database kinds read a piece differently (backslashes in
// quoted text, nested or bracketed comments, [names], a "--" comment ending
// at a carriage return) the text must pass under every reading, so no
// reading can hide a second statement. A "$" outside quoted text (dollar
// quoting) is refused for the same reason.
//
//   QString statement = CheckSingleSelect("select code from qxusers;");  // "select code from
//   qxusers" CheckSingleSelect("select 1; delete from qxusers");                    // throws
//   EStoredQuery
#pragma once

#include <QString>

QString CheckSingleSelect(const QString& sql);

// Checks a condition that a statement puts between parentheses of its
// WHERE (a stored escalation rule): under every reading its parentheses
// pair up outside quotes and comments and it ends outside them, so it can
// only narrow what the statement around it selects. EStoredQuery otherwise.
//
//   CheckEnclosedCondition("priority > 5 or (severity = '1')");   // passes
//   CheckEnclosedCondition("1=1) or (stat='C'");                  // throws
void CheckEnclosedCondition(const QString& condition);
