// The texts of a report that are filled in while it is read: named formula
// values, and templates that show columns, formulas, counts and sums.
//
//   FormulaValue("\"Client is \"\"ACME\"\"\"")   // Client is "ACME"
//   QuotedFormulaText("Say \"hi\"")            // "Say ""hi"""
//   FillTemplate("Client {QXCALLS.client_co}: {count} calls", lookup)
//
// In a template, "{TABLE.column}" (or "{column}") is the column's value,
// "{@name}" the named formula's value, "{count}" the records counted so far
// at that place and "{sum:TABLE.column}" the sum of the column over them.
// Any other brace is printed as it stands.
#pragma once

#include <QString>
#include <functional>

// The value of a named formula: empty, one quoted text (single or double
// quotes, the quote doubled inside) or a number. Throws EReportError.
QString FormulaValue(const QString& formula);

// A text as a quoted text of the formula language: between double quotes,
// every double quote inside doubled.
QString QuotedFormulaText(const QString& text);

// Fills every {reference} through `value`, which gets what stands between
// the braces (trimmed) and gives its text, or a null string for a reference
// it does not know (which is then printed as it stands).
QString FillTemplate(const QString& text, const std::function<QString(const QString&)>& value);
