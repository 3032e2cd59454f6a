// The rule lines of an escalation condition as the rule-line editor stores
// them: the seven operators, each test value as the SQL literal qxescal
// reads (a text in quotes with its quotes doubled, a number, an ODBC date),
// and the text a rule line is shown as.
//
//   QString v = RuleLiteral("C", "O'BRIEN");            // 'O''BRIEN'
//   QString d = RuleDateLiteral(QDateTime(QDate(2004, 3, 5), QTime()));  // {d '2004-03-05'}
//   RuleLiteral("N", "");                               // throws ERuleValue
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <stdexcept>

class TSqlDialect;

// A test value that cannot be stored as a valid literal; the message is
// shown to the user.
class ERuleValue : public std::runtime_error {
public:
    explicit ERuleValue(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString Message() const { return message_; }

private:
    QString message_;
};

struct TRuleOperator {
    const char* entry;  // shown in the editor's list
    const char* code;   // stored in opr
    const char* words;  // shown in the rule list
};

// Equal To, Not Equal To, Greater Than, Greater Than or Equal To, Less
// Than, Less Than or Equal To, Between: in the editor's order.
const QList<TRuleOperator>& RuleOperators();
inline constexpr const char* kBetween = "BT";

// The most characters testval1 and testval2 hold.
inline constexpr int kRuleValueLength = 40;

// The literal of a typed value for a field of the type ("C", "M" text, "N"
// number): text trimmed, quotes doubled, in single quotes (colons stay as
// typed); a number trimmed, without quotes. ERuleValue for an empty or
// malformed number and for a literal longer than kRuleValueLength.
QString RuleLiteral(const QString& fieldType, const QString& typed);
// The ODBC date literal of a date ("D" and "T" fields); ERuleValue for no
// date.
QString RuleDateLiteral(const QDateTime& value);

// The expression that shows a rule line of qxcondet `line` joined with its
// dictionary field `field`: the alias, a space, the operator's words, the
// first value and, for Between, " AND " and the second value; at most
// kRuleTextLength characters.
inline constexpr int kRuleTextLength = 120;
QString RuleTextExpression(const TSqlDialect& dialect, const QString& line, const QString& field);
