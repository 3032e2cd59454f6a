// Turns the values typed into a report's filter prompt into a record
// selection of the report's formula language and a readable text of it.
// Each row writes its own column reference, so neither a dictionary code nor
// a typed value is ever rewritten afterwards.
//
//   TPromptValue client{TPromptValue::Text, "ACME"};
//   TFilterResult r = BuildFilter({{clientField, client, {}}}, "A");
//   // r.Formula: ({QXCALLS.client_co} = 'ACME')   r.Text: " Client Company is  'ACME'"
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <stdexcept>

#include "client/reports/filterfields.h"

// A value that cannot go into the formula (a number box holding no number).
class EFilterValue : public std::runtime_error {
public:
    explicit EFilterValue(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct TPromptValue {
    enum Kind { Text, Number, Date };
    Kind Type = Text;
    QString Typed;  // Text and Number
    QDate Day;      // Date; invalid when none was given

    bool IsEmpty() const { return Type == Date ? !Day.isValid() : Typed.isEmpty(); }
    // The value in the formula language: a quoted text, the number as
    // typed, DATETIME(y,m,d); empty when no value was given. A number that is
    // not one raises EFilterValue naming the field.
    QString Literal(const QString& alias) const;
    // For a day: the start of the next day, DATETIME(y,m,d), which ends the
    // given day; empty for any other value.
    QString DayEnd() const;
};

struct TPromptRowValues {
    TFilterField Field;
    TPromptValue First;
    TPromptValue Second;  // a range's upper value
};

struct TFilterResult {
    QString Formula;
    QString Text;
};

// andOr: "O" joins the conditions with OR, anything else with AND.
TFilterResult BuildFilter(const QList<TPromptRowValues>& rows, const QString& andOr);

// How a field's value is typed in the prompt: dates as dates, numbers
// (numeric fields, with or without a lookup) as numbers, the rest as text.
TPromptValue::Kind PromptKind(const TFilterField& field);
