// The selection of an escalation condition: the condition text built from
// its rule lines (or its stored SQL text), and the statement that selects
// the open calls meeting it. Rule values are parsed from the literals the
// rule-line editor stores and travel as parameters.
//
//   TConditionText c = BuildConditionText(data.TConDetail, kind, data.TDDFields);
//   // c.text: " (severity = :v1)  AND (priority >= :v2 AND priority <= :v3) "
//   QVector<qint64> calls = SelectOpenCalls(db, dialect, c);
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <stdexcept>

class THdbc;
class TOEDataSet;
class TSqlDialect;

namespace qxescal {

// A condition that cannot be turned into a selection; the message is logged.
class ECondition : public std::runtime_error {
public:
    explicit ECondition(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString Message() const { return message_; }

private:
    QString message_;
};

struct TConditionText {
    QString text;
    QVariantMap params;
};

// The text an operator code puts between the field and its first value;
// "" for a code that is not an operator.
QString field_opr(const QString& operatorCode);

// The expression of a dictionary field of the calls table for the database
// kind: a stored or joined field's checked name, or the kind's item of a
// calculated field's per-kind list. ECondition when the set has no field of
// that code.
QString DictionaryFieldForKind(const QString& fieldCode, const QString& databaseKind,
                               TOEDataSet& dictionaryFields);

// The value of a stored rule literal: a number, a text in single quotes
// (quotes doubled), {d 'yyyy-mm-dd'} or {ts 'yyyy-mm-dd hh:mm:ss'}.
// ECondition for any other form.
QVariant ParseTestValue(const QString& literal);

// The condition text of the rule lines (from their first row), joined by
// AND, each in parentheses; ECondition when there are none, when a line
// names no field of the calls table or holds an unknown operator or value.
TConditionText BuildConditionText(TOEDataSet& ruleLines, const QString& databaseKind,
                                  TOEDataSet& dictionaryFields);

// The numbers of the open calls meeting the condition text, in the order
// the database gives them, as one read-only SELECT (a
// second statement is refused with EStoredQuery). A text that could reach
// beyond the open calls (a parenthesis, quote or comment it does not close
// itself) is refused with ECondition. Outside transactions.
QVector<qint64> SelectOpenCalls(THdbc& db, const TSqlDialect& dialect,
                                const TConditionText& condition);

}  // namespace qxescal
