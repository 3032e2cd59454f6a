/*
 * Builds a narrowed form of a checked SELECT: each selection comparison that can be expressed
 * becomes a condition on the statement wrapped as derived table "q", and each value becomes a
 * named parameter "s0", "s1" and so on. TConditions collects the conditions and their parameters,
 * choosing the SQL for each column kind and database. SelectedStatement filters the comparisons,
 * feeds them to TConditions in order, and returns an empty result when none was added or the
 * wrapped text already has parameter markers.
 */
#include "framework/sql/selectedstatement.h"

#include <QDateTime>
#include <cmath>

#include "framework/sql/sqlidentifier.h"
#include "platform/odbc/sqltext.h"

namespace {

// The Julian day of a date-time, as SQLite's julianday() counts it.
double JulianDay(const QDateTime& t) {
    // QDate's Julian day counts from noon, so half a day is taken off to start at midnight. For
    // example, 2000-01-01 00:00 gives 2451545 - 0.5 = 2451544.5, and 12:00 the same day gives
    // 2451545.0.
    return double(t.date().toJulianDay()) - 0.5 + t.time().msecsSinceStartOfDay() / 86400000.0;
}

// Each Add either appends one condition to where_ together with the parameters it needs, or adds
// nothing and returns false.
class TConditions {
public:
    TConditions(bool sqlite, bool postgres) : sqlite_(sqlite), postgres_(postgres) {}

    // False when the condition cannot go into the statement.
    bool Add(const TColumnCondition& c) {
        const QString column = QStringLiteral("q.") + c.Column;
        switch (c.Type) {
            case TSelectionColumn::Number:
                // Numbers go in for any database; the operator is used as given and the value
                // passes through ExactNumber.
                where_ << QStringLiteral("%1 %2 %3").arg(column, c.Op, Param(ExactNumber(c.Value)));
                return true;
            case TSelectionColumn::Text:
                return Text(column, c);
            case TSelectionColumn::DateTime:
                return Date(column, c);
            case TSelectionColumn::Boolean:
                // Boolean comparisons never go into the statement.
                return false;
        }
        return false;
    }
    QString Where() const { return where_.join(QStringLiteral(" and ")); }
    const QVariantMap& Params() const { return params_; }

private:
    QString Param(const QVariant& value) {
        // The name comes from the parameter count, so the first call yields "s0" and the second
        // "s1"; names stay distinct because only Param inserts.
        const QString name = QStringLiteral("s%1").arg(params_.size());
        params_.insert(name, value);
        return QLatin1Char(':') + name;
    }

    bool Text(const QString& column, const TColumnCondition& c) {
        const QString value = c.Value.toString();
        // Values holding a NUL character are left out.
        if (!(sqlite_ || postgres_) || value.contains(QChar(0))) return false;
        // The column as text, without the blanks the selection ignores.
        QString text =
            QStringLiteral("rtrim(cast(%1 as varchar), %2)").arg(column, Param(TrailingBlanks()));
        // Collation "C" makes PostgreSQL compare by bytes instead of by locale.
        if (postgres_) text += QStringLiteral(" collate \"C\"");
        where_ << QStringLiteral("%1 %2 %3").arg(text, c.Op, Param(value));
        return true;
    }

    bool Date(const QString& column, const TColumnCondition& c) {
        if (!(sqlite_ || postgres_)) return false;
        const QDateTime at = c.Value.toDateTime();
        if (!at.isValid()) return false;
        // "<" and "<=" set below, ">" and ">=" set above, and "=" sets equal; "<>" sets none of
        // them, so its range stays empty.
        const bool below = c.Op.startsWith(QLatin1Char('<')) && c.Op != QLatin1String("<>");
        const bool above = c.Op.startsWith(QLatin1Char('>'));
        const bool equal = c.Op == QLatin1String("=");
        QStringList range;
        if (sqlite_) {
            const QString day = QStringLiteral("julianday(%1)").arg(column);
            if (above || equal)
                range << QStringLiteral("%1 >= %2").arg(day, Param(JulianDay(at) - 1));
            if (below || equal)
                range << QStringLiteral("%1 <= %2").arg(day, Param(JulianDay(at) + 1));
            // Non-null is always required. A range applies only to values stored as text that
            // julianday can read; numbers and unreadable texts are let through.
            QString condition = QStringLiteral("%1 is not null").arg(column);
            if (!range.isEmpty())
                condition += QStringLiteral(" and (typeof(%1) <> 'text' or %2 is null or %3)")
                                 .arg(column, day, range.join(QStringLiteral(" and ")));
            where_ << QLatin1Char('(') + condition + QLatin1Char(')');
            return true;
        }
        // PostgreSQL compares the column directly with the date-time parameter, widened by one day
        // on each side.
        if (above || equal) range << QStringLiteral("%1 >= %2").arg(column, Param(at.addDays(-1)));
        if (below || equal) range << QStringLiteral("%1 <= %2").arg(column, Param(at.addDays(1)));
        // For "<>" the only condition is that the column is non-null.
        if (range.isEmpty()) range << QStringLiteral("%1 is not null").arg(column);
        where_ << range;
        return true;
    }

    bool sqlite_, postgres_;
    QStringList where_;
    QVariantMap params_;
};

}  // namespace

QVariant ExactNumber(const QVariant& value) {
    if (value.typeId() != QMetaType::Double) return value;
    const double d = value.toDouble();
    // Below 9e15 every whole double is exact, so 42.0 becomes 42. Values such as 2.5, NaN or 1e16
    // stay doubles.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9e15) return qlonglong(d);
    return value;
}

bool NeedsColumnKind(const TColumnCondition& condition) {
    return condition.Type == TSelectionColumn::Text || condition.Type == TSelectionColumn::DateTime;
}

TSelectedStatement SelectedStatement(const QString& checked,
                                     const QVector<TColumnCondition>& conditions,
                                     const QHash<QString, TSelectionColumn::Kind>& kinds,
                                     bool sqlite, bool postgres) {
    TConditions where(sqlite, postgres);
    bool any = false;
    for (const TColumnCondition& c : conditions) {
        // Names that are not plain, and qualified names containing a dot, are skipped.
        if (!IsPlainIdentifier(c.Column) || c.Column.contains(QLatin1Char('.'))) continue;
        // A column missing from kinds defaults to Boolean, which never matches Text or DateTime,
        // so such a condition is skipped.
        if (NeedsColumnKind(c) &&
            kinds.value(c.Column.toLower(), TSelectionColumn::Boolean) != c.Type)
            continue;
        // Add is evaluated first, so it runs even when an earlier condition already set any.
        any = where.Add(c) || any;
    }
    if (!any) return {};
    const QString inner = AsWrittenSql(checked);
    // Parameter markers already in the inner text would mix with the "s" parameters, so no
    // narrowed form is built.
    if (!ParseSql(inner).markers.isEmpty()) return {};
    // The newline ends any trailing "--" comment in the inner text, so it cannot swallow the
    // closing parenthesis.
    return {
        QStringLiteral("select * from (") + inner + QStringLiteral("\n) q where ") + where.Where(),
        where.Params()};
}
