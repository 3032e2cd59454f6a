/*
 * Builds criteria rules from the editor's phrase and typed values, and converts between a criteria
 * cell's comma text and its list of rules. MakeRule first builds the text, then checks it with
 * IsRule, so the editor only adds rules that RuleAsSql will also parse when the statement is
 * generated.
 */
#include "client/queries/criteriarules.h"

#include "client/queries/queryrules.h"
#include "framework/sql/hkw_lib.h"

namespace {

QString Literal(const QString& value) {
    QString doubled = value;
    // Each quote is doubled and the result is wrapped in quotes. For example, O'Brien becomes
    // 'O''Brien', the form that the rule parser reads back as one literal.
    doubled.replace(QLatin1String("'"), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

}  // namespace

const QStringList& CriteriaPhrases() {
    static const QStringList phrases = {
        QStringLiteral("Equal To"),     QStringLiteral("Not Equal To"),
        QStringLiteral("Greater Than"), QStringLiteral("Greater Than or Equal To"),
        QStringLiteral("Less Than"),    QStringLiteral("Less Than or Equal To"),
        QStringLiteral("Between")};
    return phrases;
}

QString CriteriaEditMask(const QString& fieldType) {
    if (fieldType == QLatin1String("N")) return QStringLiteral("9999999999999999999999;1; ");
    if (fieldType == QLatin1String("D")) return QStringLiteral("!99/99/0000;1; ");
    return QString();
}

TNewRule MakeRule(const QString& phrase, const QString& from, const QString& to,
                  const QString& fieldType) {
    const bool numeric = fieldType == QLatin1String("N");
    // An unknown type returns an empty TNewRule, with neither a rule nor a refusal, so the editor
    // adds nothing and shows no message.
    if (!numeric && fieldType != QLatin1String("C") && fieldType != QLatin1String("D")) return {};
    const auto value = [&](const QString& typed) {
        if (numeric) return typed.trimmed();
        // Date values are trimmed so the day can parse in the short date format, while plain text
        // keeps its inner and outer blanks inside the quotes.
        return Literal(fieldType == QLatin1String("D") ? typed.trimmed() : typed);
    };
    const QString op = phrase.trimmed();
    QString rule = op + QLatin1Char(' ') + value(from);
    if (op == QLatin1String("Between")) rule += QStringLiteral(" AND ") + value(to);
    if (IsRule(rule, fieldType)) return {rule, QString()};
    // The first value alone decides which box the refusal is about.
    const bool firstGood = IsRule(QStringLiteral("Equal To ") + value(from), fieldType);
    // For "Between" with a good first value, for example "1" and "x" on an N column, the refusal
    // points at the second box (2). Any other failure points at the first box (1).
    const int bad = firstGood && op == QLatin1String("Between") ? 2 : 1;
    if (numeric) return {QString(), QStringLiteral("The value must be a number"), bad};
    if (fieldType == QLatin1String("D"))
        return {QString(), QStringLiteral("The value must be a date as dd/mm/yyyy"), bad};
    return {QString(), QStringLiteral("The rule cannot be used: ") + rule, bad};
}

QStringList CriteriaRules(const QString& criteria) {
    // A blank cell gives an empty list rather than a list holding one empty rule.
    return criteria.trimmed().isEmpty() ? QStringList() : SplitCommaText(criteria);
}

QString CriteriaText(const QStringList& rules) {
    return rules.isEmpty() ? QString() : JoinCommaText(rules);
}
