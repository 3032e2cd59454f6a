/*
 * Turns typed rule values into the SQL literals stored on a rule line, and builds the SQL
 * expression that shows a line as text. Every literal passes through Checked, so none can exceed
 * the column width. RuleTextExpression builds its CASE from the same operator table the editor
 * lists.
 */
#include "client/agentsetup/conditionrulevalues.h"

#include <QRegularExpression>
#include <QStringList>

#include "framework/sql/hkw_lib.h"
#include "framework/sql/sqldialect.h"

const QList<TRuleOperator>& RuleOperators() {
    // Built once on first use, in the editor's list order.
    static const QList<TRuleOperator> operators{
        {"Equal To", "EQ", "Equal To "},
        {"Not Equal To", "NE", "Not Equal To "},
        {"Greater Than", "GT", "Greater Than "},
        {"Greater Than or Equal To", "GE", "Greater Than or Equal To "},
        {"Less Than", "LT", "Less Than "},
        {"Less Than or Equal To", "LE", "Less Than or Equal To "},
        {"Between", kBetween, "Between "},
    };
    return operators;
}

namespace {

QString Checked(const QString& literal) {
    // The length counted includes the quotes, so a text value with no quotes in it may hold at
    // most 38 typed characters.
    if (literal.size() > kRuleValueLength)
        throw ERuleValue(QStringLiteral("The value %1 is too long for a rule: a rule value holds "
                                        "at most %2 characters")
                             .arg(literal)
                             .arg(kRuleValueLength));
    return literal;
}

}  // namespace

QString RuleLiteral(const QString& fieldType, const QString& typed) {
    const QString value = typed.trimmed();
    if (fieldType.trimmed().toUpper() == QLatin1String("N")) {
        // An optional sign, then digits with optional decimals, or a leading point: "+3", "2." and
        // ".5" pass, but "1e3" and "1,5" do not.
        static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
        if (value.isEmpty())
            throw ERuleValue(QStringLiteral("Please enter a number to compare with"));
        if (!number.match(value).hasMatch())
            throw ERuleValue(QStringLiteral("%1 is not a number").arg(value));
        return Checked(value);
    }
    QString quoted = value;
    // Doubling keeps the literal valid: O'BRIEN becomes 'O''BRIEN', which counts as 10 characters
    // against the limit.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return Checked(QLatin1Char('\'') + quoted + QLatin1Char('\''));
}

QString RuleDateLiteral(const QDateTime& value) {
    // An invalid date and a zero date both count as no date.
    if (!value.isValid() || IsZeroDateTime(value))
        throw ERuleValue(QStringLiteral("Please enter a date to compare with"));
    return Checked(SqlDateLiteral(value));
}

QString RuleTextExpression(const TSqlDialect& dialect, const QString& line, const QString& field) {
    const auto text = [&](const QString& column) {
        // Each column is wrapped so that a null value contributes empty text.
        return dialect.IfNull(column, QStringLiteral("''"));
    };
    QString words = QStringLiteral("(CASE ") + line + QStringLiteral(".opr");
    for (const TRuleOperator& o : RuleOperators())
        words += QStringLiteral(" WHEN '%1' THEN '%2'")
                     .arg(QLatin1String(o.code), QLatin1String(o.words));
    words += QStringLiteral(" ELSE '' END)");
    // For Between the tail is " AND " plus testval2; for every other operator it is empty.
    const QString second = dialect.Iif(
        line + QStringLiteral(".opr = '") + QLatin1String(kBetween) + QLatin1Char('\''),
        dialect.Concat({QStringLiteral("' AND '"), text(line + QStringLiteral(".testval2"))}),
        QStringLiteral("''"));
    // For example, alias PRIORITY, opr GT and testval1 3 give "PRIORITY Greater Than 3", because
    // the words already end in a space. The result is cut at kRuleTextLength characters.
    return dialect.LeftChars(
        dialect.Concat({text(field + QStringLiteral(".field_alas")), QStringLiteral("' '"), words,
                        text(line + QStringLiteral(".testval1")), second}),
        kRuleTextLength);
}
