/*
 * Builds a filter's selection formula and its readable text from the values typed into the prompt.
 * PromptKind decides how a field's value is typed. TPromptValue::Literal turns each value into a
 * formula literal. BuildFilter walks the rows in order, skips rows with no value, and joins the
 * rest with AND or OR. A day becomes a span from its DATETIME up to the next day's, so a datetime
 * column matches at any time of that day. An EFilterValue from Literal ends BuildFilter with no
 * result returned.
 */
#include "client/reports/filterformula.h"

#include <QRegularExpression>

namespace {

// Accepts an optional sign with digits and an optional fraction, or a bare fraction: "12", "-3."
// and "+.5" match, while "1e3", "1,000" and "" do not.
bool IsNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return number.match(text).hasMatch();
}

QString DateTimeLiteral(const QDate& day) {
    return QStringLiteral("DATETIME(%1,%2,%3)").arg(day.year()).arg(day.month()).arg(day.day());
}

}  // namespace

QString TPromptValue::Literal(const QString& alias) const {
    switch (Type) {
        case Date:
            if (!Day.isValid()) return QString();
            return DateTimeLiteral(Day);
        case Number: {
            const QString n = Typed.trimmed();
            if (n.isEmpty()) return QString();
            // The trimmed text goes into the formula exactly as typed, so anything that is not a
            // plain number is refused here rather than written in.
            if (!IsNumber(n)) throw EFilterValue(QStringLiteral("%1 must be a number").arg(alias));
            return n;
        }
        case Text:
            break;
    }
    if (Typed.isEmpty()) return QString();
    QString doubled = Typed;
    // Quotes are doubled so the text stays one literal, e.g. O'Brien becomes 'O''Brien'.
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString TPromptValue::DayEnd() const {
    // addDays rolls the month and year over, so the last day of a month ends at the first of the
    // next.
    if (Type != Date || !Day.isValid()) return QString();
    return DateTimeLiteral(Day.addDays(1));
}

TPromptValue::Kind PromptKind(const TFilterField& field) {
    // A date field with a lookup table is prompted as text, so its value is quoted rather than
    // turned into DATETIME.
    if (field.FieldType == QLatin1Char('D') && field.RefTable.isEmpty()) return TPromptValue::Date;
    if (field.FieldType == QLatin1Char('N')) return TPromptValue::Number;
    return TPromptValue::Text;
}

TFilterResult BuildFilter(const QList<TPromptRowValues>& rows, const QString& andOr) {
    // Only "O" after trimming means any; "A", a blank or anything else means all.
    const bool any = andOr.trimmed() == QLatin1String("O");
    TFilterResult r;
    // Puts the joiner before every condition but the first, judged by whether any formula has been
    // written yet; Text gets the same joiner in lower case.
    auto join = [&] {
        if (r.Formula.isEmpty()) return;
        r.Formula += any ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
        r.Text += any ? QStringLiteral(" or ") : QStringLiteral(" and ");
    };
    for (const TPromptRowValues& row : rows) {
        const TFilterField& f = row.Field;
        const QString first = row.First.Literal(f.Alias);
        if (f.Type == QLatin1Char('R')) {
            const QString second = row.Second.Literal(f.Alias);
            // A range with neither end given adds nothing; with only one end it gets just that
            // bound, e.g. only a first of 5 gives ({T.f} >= 5).
            if (first.isEmpty() && second.isEmpty()) continue;
            join();
            r.Text += QLatin1Char(' ') + f.Caption() + QLatin1Char(' ');
            // NOT goes straight before the parenthesis, giving NOT(...).
            if (f.Condition == QLatin1Char('N')) r.Formula += QStringLiteral("NOT");
            r.Formula += QLatin1Char('(');
            if (!first.isEmpty()) r.Formula += f.Reference() + QStringLiteral(" >= ") + first;
            if (!first.isEmpty() && !second.isEmpty()) r.Formula += QStringLiteral(" AND ");
            // A day as the upper bound takes in the whole of that day.
            const QString dayEnd = row.Second.DayEnd();
            if (!dayEnd.isEmpty())
                r.Formula += f.Reference() + QStringLiteral(" < ") + dayEnd;
            else if (!second.isEmpty())
                r.Formula += f.Reference() + QStringLiteral(" <= ") + second;
            r.Formula += QLatin1Char(')');
            // The text shows both literals with their quotes, as the formula has them.
            r.Text += first + QStringLiteral(" and ") + second;
            continue;
        }
        if (first.isEmpty()) continue;
        join();
        r.Text += QLatin1Char(' ') + f.Caption() + QLatin1Char(' ');
        const bool is = f.Condition == QLatin1Char('I');
        const QString dayEnd = row.First.DayEnd();
        if (!dayEnd.isEmpty()) {
            // A day stands for the whole day: from its start to the next day's.
            r.Formula += (is ? QStringLiteral("(") : QStringLiteral("NOT(")) + f.Reference() +
                         QStringLiteral(" >= ") + first + QStringLiteral(" AND ") + f.Reference() +
                         QStringLiteral(" < ") + dayEnd + QLatin1Char(')');
        } else {
            // Any other value compares exactly: = for is and <> for is not, e.g. ({T.f} <> 'X').
            r.Formula += QLatin1Char('(') + f.Reference() +
                         (is ? QStringLiteral(" = ") : QStringLiteral(" <> ")) + first +
                         QLatin1Char(')');
        }
        r.Text += first;
    }
    return r;
}
