/*
 * Parses one criteria rule and renders it as SQL on a given expression. RuleAsSql tries the
 * phrases longest first, reads one value (two for Between) with Value, and requires the whole rule
 * to be consumed. It then keeps the phrase as words for numbers and text, or for dates replaces it
 * with time-stamp comparisons built by DaysCondition. IsRule reuses the same parse, so a rule is
 * valid exactly when it renders.
 */
#include "client/queries/queryrules.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

#include "framework/databinding/displayformats.h"
#include "framework/sql/hkw_lib.h"
#include "platform/odbc/sqltext.h"

namespace {

// Longer phrases first, so that "Greater Than or Equal To" is not read as
// "Greater Than".
const QStringList& Phrases() {
    static const QStringList phrases = {QStringLiteral("Greater Than or Equal To"),
                                        QStringLiteral("Less Than or Equal To"),
                                        QStringLiteral("Not Equal To"),
                                        QStringLiteral("Greater Than"),
                                        QStringLiteral("Less Than"),
                                        QStringLiteral("Equal To"),
                                        QStringLiteral("Between")};
    return phrases;
}

// One value of a rule: the SQL text of a number or literal, or for a date
// column the day it names.
struct TValue {
    QString sql;
    QDate day;
};

// Reads one value at `at` and moves past it.
std::optional<TValue> Value(const QString& rule, qsizetype& at, const QString& fieldType) {
    // A number may have a sign and a decimal point with digits on at least one side, such as -3,
    // 2. or .5. There is no exponent form.
    static const QRegularExpression number(QStringLiteral("[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    // Inside a literal, a doubled quote is part of the body and a single quote ends it. The match
    // is anchored at `at`, so blanks before a value are not skipped.
    static const QRegularExpression literal(QStringLiteral("'((?:[^']|'')*)'"));
    const bool numeric = fieldType == QLatin1String("N");
    const QRegularExpressionMatch m = (numeric ? number : literal)
                                          .match(rule, at, QRegularExpression::NormalMatch,
                                                 QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch()) return std::nullopt;
    // at moves to the end of the value so the caller can check for " AND " or for the end of the
    // rule.
    at = m.capturedEnd();
    if (numeric) return TValue{m.captured(0), {}};
    const QString body = m.captured(1);
    if (fieldType == QLatin1String("D")) {
        // The body must be a valid day in the short date format; for example, '01/02/2026' with
        // dd/MM/yyyy gives 1 February 2026. A bad day fails the whole rule.
        const QDate day = QDate::fromString(body, DisplayFormats().ShortDateFormat);
        if (!day.isValid()) return std::nullopt;
        return TValue{QString(), day};
    }
    // The literal is rebuilt from the body with its doubled quotes kept, and AsWrittenSql prepares
    // it so that a colon in it is not read as a parameter.
    return TValue{"'" + AsWrittenSql(body) + "'", {}};
}

QString DayStart(const QDate& day) { return SqlTimestampLiteral(QDateTime(day, QTime(0, 0))); }

// The condition that a date-time lies on the days the rule names.
QString DaysCondition(const QString& expr, const QString& phrase, const QDate& first,
                      const QDate& last) {
    const QString from = expr + " >= " + DayStart(first);
    const QString before = expr + " < " + DayStart(first);
    // Day ranges are half-open. For last = 1 February, "until" is expr < 2 February 00:00, which
    // takes every time on 1 February.
    const QString until = expr + " < " + DayStart(last.addDays(1));
    const QString after = expr + " >= " + DayStart(last.addDays(1));
    if (phrase == QLatin1String("Greater Than or Equal To")) return from;
    if (phrase == QLatin1String("Less Than or Equal To")) return until;
    if (phrase == QLatin1String("Greater Than")) return after;
    if (phrase == QLatin1String("Less Than")) return before;
    // "Not Equal To" is the complement of the whole day: before the day's start, or from the next
    // day's start.
    if (phrase == QLatin1String("Not Equal To")) return "(" + before + " OR " + after + ")";
    // For "Equal To", first and last are the same day. For "Between", last is the second value, so
    // the range ends after the whole end day.
    return "(" + from + " AND " + until + ")";  // "Equal To", "Between"
}

}  // namespace

QString RuleAsSql(const QString& expression, const QString& rule, const QString& fieldType) {
    for (const QString& phrase : Phrases()) {
        if (!rule.startsWith(phrase + " ")) continue;
        qsizetype at = phrase.size() + 1;
        const auto first = Value(rule, at, fieldType);
        // Once a phrase prefix matches, a bad value rejects the rule at once, and shorter phrases
        // are not tried.
        if (!first) return QString();
        // For single-value phrases last stays equal to first, so DaysCondition receives the same
        // day twice.
        auto last = first;
        if (phrase == QLatin1String("Between")) {
            static const QString joiner = QStringLiteral(" AND ");
            // The joiner must be exactly " AND ", in upper case with one blank on each side.
            // "and", or extra blanks, reject the rule.
            if (rule.mid(at, joiner.size()) != joiner) return QString();
            at += joiner.size();
            last = Value(rule, at, fieldType);
            if (!last) return QString();
        }
        // Any text left over, such as a second value after "Equal To", rejects the rule.
        if (at != rule.size()) return QString();
        if (fieldType == QLatin1String("D"))
            return DaysCondition(expression, phrase, first->day, last->day);
        QString sql = expression + " " + phrase + " " + first->sql;
        if (phrase == QLatin1String("Between")) sql += " AND " + last->sql;
        return sql;
    }
    return QString();
}

bool IsRule(const QString& rule, const QString& fieldType) {
    // "x" only fills the expression slot; the result depends on whether any condition comes out.
    return !RuleAsSql(QStringLiteral("x"), rule, fieldType).isEmpty();
}
