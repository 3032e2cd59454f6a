/*
 * Converts each imported text into the QVariant stored in its target field, chosen by the field's
 * kind. ImportFieldsOf maps the target table's ODBC column types to kinds once per run, and
 * ImportValue then converts each value, passing date, time and date-time texts to ParseDate and
 * ParseTime. Those parsers cut their texts into views with SplitView rather than copying them. Any
 * text that does not fit its kind goes through NotA, which throws EImportConversion with the
 * message the run logs. No state is shared between calls, so the functions can be called in any
 * order.
 */
#include "admin/importexport/importvalue.h"

#include <sqlext.h>
#include <sqlucode.h>

#include "platform/odbc/schema.h"

// Columns whose SQL type is not listed keep the kind Other and are stored as their raw text. Size
// and nullability come unchanged from the schema.
QList<TImportField> ImportFieldsOf(THdbc& db, const QString& table, const QStringList& dateFields) {
    QList<TImportField> fields;
    for (const TSchemaColumn& c : TOESchema(db).Columns(table)) {
        TImportField f{c.name, TImportKind::Other, c.size, c.nullable};
        switch (c.sqlType) {
            case SQL_CHAR:
            case SQL_VARCHAR:
            case SQL_WCHAR:
            case SQL_WVARCHAR:
                f.kind = TImportKind::String;
                break;
            case SQL_LONGVARCHAR:
            case SQL_WLONGVARCHAR:
                f.kind = TImportKind::Memo;
                break;
            case SQL_SMALLINT:
            case SQL_INTEGER:
            case SQL_BIGINT:
            case SQL_TINYINT:
                f.kind = TImportKind::Integer;
                break;
            case SQL_NUMERIC:
            case SQL_DECIMAL:
            case SQL_FLOAT:
            case SQL_REAL:
            case SQL_DOUBLE:
                f.kind = TImportKind::Float;
                break;
            case SQL_BIT:
                f.kind = TImportKind::Boolean;
                break;
            case SQL_TYPE_DATE:
            case SQL_DATE:
                f.kind = TImportKind::Date;
                break;
            case SQL_TYPE_TIME:
            case SQL_TIME:
                f.kind = TImportKind::Time;
                break;
            case SQL_TYPE_TIMESTAMP:
            case SQL_TIMESTAMP:
                f.kind = TImportKind::DateTime;
                break;
            default:
                break;
        }
        // Named date fields become dates even when their SQL type is, for example, SQL_CHAR,
        // matched without regard to case.
        if (dateFields.contains(c.name, Qt::CaseInsensitive)) f.kind = TImportKind::Date;
        fields << f;
    }
    return fields;
}

namespace {
// Never returns, so callers may use it as the last statement of a non-void branch.
[[noreturn]] void NotA(const QString& text, const char* what) {
    throw EImportConversion(QString("'%1' is not a valid %2").arg(text, what));
}

// Splits at every `sep` into at most `max` parts (more count as max + 1),
// keeping empty ones; views into the text, nothing copied.
int SplitView(QStringView text, QChar sep, QStringView* parts, int max) {
    int n = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(sep, from);
        // This check comes after the search so that a further separator is still found. For
        // "1:2:3:4" with max 3, the fourth part makes it return 4, and callers reject that count.
        if (n == max) return max + 1;
        parts[n++] = text.sliced(from, (at < 0 ? text.size() : at) - from);
        if (at < 0) return n;
        from = at + 1;
    }
}

// Reads an optional sign followed by plain digits only; exponents, separators and blanks make it
// return false so the general parser handles them.
bool WholeNumber(QStringView t, double* value) {
    const bool minus = t.startsWith(u'-');
    if (minus || t.startsWith(u'+')) t = t.sliced(1);
    // With at most 15 digits the value stays below 10^15, so neither the qint64 nor the double
    // conversion can lose precision.
    if (t.isEmpty() || t.size() > 15) return false;
    qint64 v = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    *value = minus ? -double(v) : double(v);
    return true;
}

// Takes "h:m" or "h:m:s" with the format's separator, for example "9:05" becomes 09:05:00. A part
// that is not a number, or a time out of range such as "25:00", gives an invalid QTime, which
// callers treat as an error.
QTime ParseTime(QStringView text, const TImportFormat& format) {
    QStringView parts[3];
    const int n = SplitView(text.trimmed(), format.timeSeparator, parts, 3);
    if (n < 2 || n > 3) return {};
    bool okH = false, okM = false, okS = true;
    const int h = parts[0].toInt(&okH);
    const int m = parts[1].toInt(&okM);
    const int s = n == 3 ? parts[2].toInt(&okS) : 0;
    if (!okH || !okM || !okS) return {};
    return QTime(h, m, s);
}

// The date and time of a date text (see ConvertDate); false for an empty
// date.
bool ParseDate(const QString& input, int order, const TImportFormat& format, QDate& date,
               QTime& time) {
    QStringView value = QStringView(input).trimmed();
    QStringView timeText;
    // Only the first blank after at least one character splits off the time, so "1/2/2024 10:30"
    // keeps "10:30" as its time text.
    if (const qsizetype blank = value.indexOf(u' '); blank > 0) {
        timeText = value.sliced(blank + 1).trimmed();
        value = value.first(blank);
    }
    QChar sep = format.dateSeparator;
    bool digitsOnly = true, anyDigit = false;
    // The first non-digit becomes the separator, overriding the format's, so "1-2-2024" reads with
    // '-'. Later non-digits are left to SplitView and toInt to reject.
    for (QChar c : value) {
        if (c.isDigit()) {
            anyDigit = true;
        } else if (digitsOnly) {
            sep = c;
            digitsOnly = false;
        }
    }
    if (!anyDigit) return false;  // an empty date, whatever its separator
    QString spaced;
    if (digitsOnly) {
        // A bare "251224" becomes "25/12/24" with the format's separator. Any digit count other
        // than 6 or 8 raises.
        if (value.size() != 6 && value.size() != 8) NotA(input, "date");
        spaced = value.toString();
        spaced.insert(2, sep);
        spaced.insert(5, sep);
        value = spaced;
    }
    // Any order outside 0..5 falls back to day-month-year.
    if (order < 0 || order > 5) order = 0;
    QStringView parts[3];
    // Position of day, month and year in the text for each order.
    static const int kAt[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 1, 0}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}};
    int d = 0, m = 0, y = 0;
    // A date needs exactly three parts. The kAt row picks which part is the day, the month and the
    // year, for example order 2 (YMD) reads "2024/12/25" as day 25, month 12, year 2024.
    bool ok = SplitView(value, sep, parts, 3) == 3;
    if (ok) {
        bool okD = false, okM = false, okY = false;
        d = parts[kAt[order][0]].toInt(&okD);
        m = parts[kAt[order][1]].toInt(&okM);
        const QStringView year = parts[kAt[order][2]];
        y = year.toInt(&okY);
        ok = okD && okM && okY;
        // Only years written with one or two digits are widened: "49" becomes 2049 and "50"
        // becomes 1950, while "0049" stays year 49.
        if (ok && year.size() <= 2) y += y < 50 ? 2000 : 1900;
    }
    date = QDate(y, m, d);
    if (!ok || !date.isValid()) NotA(input, "date");
    // A date without a time text gets midnight; ImportValue relies on that to store a plain date.
    time = QTime(0, 0);
    if (!timeText.isEmpty()) {
        time = ParseTime(timeText, format);
        if (!time.isValid()) NotA(input, "date");
    }
    return true;
}
// A date and time as written, for a column that keeps no time zone: built
// without one, so that no local time is looked up (a local date-time asks the
// time-zone database on every value) and none is moved by a clock change.
QDateTime StoredDateTime(QDate date, QTime time) { return QDateTime(date, time, Qt::UTC); }
}  // namespace

// Returns a null QDateTime for an empty date and raises for any other text that is not a date.
QDateTime ConvertDate(const QString& input, int order, const TImportFormat& format) {
    QDate date;
    QTime time;
    if (!ParseDate(input, order, format, date, time)) return {};
    return QDateTime(date, time);
}

QVariant ImportValue(const TImportField& field, const QString& text, int dateOrder,
                     const TImportFormat& format) {
    // Every kind except the text kinds is read from the trimmed text.
    const QString t = text.trimmed();
    switch (field.kind) {
        case TImportKind::String:
            // The length check counts the untrimmed text, so surrounding blanks count against the
            // field size.
            if (field.size > 0 && text.size() > field.size)
                throw EImportConversion(QString("The text is %1 characters long, the field "
                                                "holds %2")
                                            .arg(text.size())
                                            .arg(field.size));
            [[fallthrough]];
        case TImportKind::Memo:
        case TImportKind::Other:
            // An empty text becomes NULL only where the field allows it; otherwise an empty string
            // is stored.
            if (text.isEmpty() && field.nullable) return QVariant();
            return text;
        default:
            break;
    }
    // A negative order means the column has none of its own, so the run's format order applies.
    if (dateOrder < 0) dateOrder = format.dateOrder;
    // Dates are excluded here because ParseDate also treats a text of separators only, such as "/
    // /", as empty.
    if (field.kind != TImportKind::Date && t.isEmpty()) return QVariant();
    switch (field.kind) {
        case TImportKind::Integer: {
            bool ok = false;
            const qlonglong v = t.toLongLong(&ok);
            if (!ok) NotA(text, "integer value");
            return v;
        }
        case TImportKind::Float: {
            // A whole number of up to 15 digits is exact as a double: read
            // directly, without the general parser.
            if (double whole = 0; WholeNumber(t, &whole)) return whole;
            // With ',' as the decimal separator, "1,5" becomes "1.5" before the C-locale parse.
            QString n = t;
            if (format.decimalSeparator != u'.') n.replace(format.decimalSeparator, u'.');
            bool ok = false;
            const double v = n.toDouble(&ok);
            if (!ok) NotA(text, "floating point value");
            return v;
        }
        // Matched without regard to case against fixed word lists; any other text raises.
        case TImportKind::Boolean: {
            static const QStringList yes{"1", "true", "t", "yes", "y"};
            static const QStringList no{"0", "false", "f", "no", "n"};
            if (yes.contains(t, Qt::CaseInsensitive)) return true;
            if (no.contains(t, Qt::CaseInsensitive)) return false;
            NotA(text, "boolean value");
        }
        case TImportKind::Date: {
            QDate date;
            QTime time;
            // A date at exactly midnight is stored as a QDate, and any other time makes it a
            // date-time.
            if (!ParseDate(t, dateOrder, format, date, time)) return QVariant();
            return time == QTime(0, 0) ? QVariant(date) : QVariant(StoredDateTime(date, time));
        }
        case TImportKind::Time: {
            const QTime time = ParseTime(QStringView(t), format);
            if (!time.isValid()) NotA(text, "time");
            return time;
        }
        case TImportKind::DateTime: {
            QDate date;
            QTime time;
            // An empty text gives NULL; otherwise the value is built without a time zone, as for
            // the Date kind.
            if (!ParseDate(t, dateOrder, format, date, time)) return QVariant();
            return StoredDateTime(date, time);
        }
        default:
            return text;
    }
}
