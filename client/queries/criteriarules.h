// The rules of one column's criteria as the criteria editor makes them: an
// operator phrase and its value(s) typed for the column's field_type, kept
// as comma text in the column's criteria cell. A rule the statement
// generator would refuse is not made; the refusal says why.
//
//   TNewRule r = MakeRule("Between", "1", "5", "N");   // r.rule "Between 1 AND 5"
//   if (!r.refusal.isEmpty()) ShowError(r.refusal);
#pragma once

#include <QString>
#include <QStringList>

// The operator phrases in the order the editor lists them.
const QStringList& CriteriaPhrases();

// The edit mask of the value boxes for a field_type: "N" digits, "D" a day
// as dd/MM/yyyy, none otherwise.
QString CriteriaEditMask(const QString& fieldType);

struct TNewRule {
    QString rule;      // empty when nothing is added
    QString refusal;   // why not, for the user; empty when added or silently skipped
    int badValue = 0;  // with a refusal: the value it is about, 1 (first) or 2 (second)
};

// "C" and "D" values become string literals with their quotes doubled, "N"
// values stay as typed (blanks trimmed); "Between" joins the second value
// with " AND ". A field_type other than "N", "C", "D" makes no rule.
TNewRule MakeRule(const QString& phrase, const QString& from, const QString& to,
                  const QString& fieldType);

// The rules of a criteria cell, and the cell text of a list of rules (empty
// for none).
QStringList CriteriaRules(const QString& criteria);
QString CriteriaText(const QStringList& rules);
