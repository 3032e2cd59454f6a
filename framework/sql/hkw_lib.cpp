/*
 * Free helpers that write dates, field values and text into statement text, split and join comma
 * text, build LIKE searches from typed words, and deal with a few field, path and driver cases.
 * Values written as literals have their quotes doubled and pass through AsWrittenSql, or have
 * their colons doubled directly, so that the database layer does not read a value's colon as a
 * parameter. BuildLikeClause reads the typed search text with SplitCommaText. ZeroDateTime is the
 * "no date" value that the date literals, FieldIsBlank and WeekNumber test for.
 */
#include "framework/sql/hkw_lib.h"

#include <algorithm>

#include "framework/sql/sqldialect.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/sqltext.h"

namespace {

// Zero-padded to two digits: 7 gives "07", 12 gives "12".
QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString DateText(const QDate& d) {
    return QString::number(d.year()) + "-" + TwoDigits(d.month()) + "-" + TwoDigits(d.day());
}

// A value as it may stand inside a quoted statement literal.
QString EscapeLiteralBody(QString s) {
    // Example: "O'Neil" becomes "O''Neil" before AsWrittenSql is applied.
    return AsWrittenSql(s.replace(QLatin1Char('\''), QLatin1String("''")));
}

// The space and every control character count as blank, for splitting and quoting alike.
bool IsBlankChar(QChar c) { return c.unicode() <= ' '; }

bool IsOperator(const QString& word) {
    const QString u = word.toUpper();
    return u == QLatin1String("AND") || u == QLatin1String("OR");
}

}  // namespace

QDateTime ZeroDateTime() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

bool IsZeroDateTime(const QDateTime& value) {
    return !value.isValid() || (value.date() == QDate(1899, 12, 30) && value.time() == QTime(0, 0));
}

QString SqlDateLiteral(const QDateTime& value) {
    if (IsZeroDateTime(value)) return QStringLiteral("null");
    return "{d '" + DateText(value.date()) + "'}";
}

QString SqlTimestampLiteral(const QDateTime& value) {
    const QDateTime v = value.isValid() ? value : ZeroDateTime();
    const QTime t = v.time();
    // A time of 14:05 gives "14::05::00", which the database layer reads as 14:05:00.
    return "{ts '" + DateText(v.date()) + " " + TwoDigits(t.hour()) + "::" + TwoDigits(t.minute()) +
           "::00'}";
}

QString SqlDateOrNull(const TField& field) {
    if (field.IsNull()) return QStringLiteral("NULL");
    const QDateTime v = field.AsDateTime();
    // A non-null field whose value is not a valid date-time is written as the zero date, not as
    // NULL.
    return "{d '" + DateText(v.isValid() ? v.date() : ZeroDateTime().date()) + "'}";
}

int WeekNumber(const QDateTime& value) {
    const QDate day = value.isValid() ? value.date() : ZeroDateTime().date();
    QDate monday(day.year(), 1, 1);
    while (monday.dayOfWeek() != Qt::Monday) monday = monday.addDays(-1);
    return int((monday.daysTo(day) / 7) % 52) + 1;
}

QString ReplaceAll(const QString& source, const QString& find, const QString& replacement) {
    if (find.isEmpty()) return source;
    QString text = source;
    // Searching again only terminates while every replacement shortens the
    // text; otherwise one pass, left to right, that never rescans what it
    // inserted.
    if (replacement.size() >= find.size()) return text.replace(find, replacement);
    // Searching again from the start after each replacement: the text before
    // the replaced place held no match, so a new one can only begin within
    // find.size() - 1 characters before it.
    qsizetype at = text.indexOf(find);
    // Example: four blanks, with "  " replaced by " ", become three, then two, then one, each
    // search restarting at most one character before the last replacement.
    while (at >= 0) {
        text.replace(at, find.size(), replacement);
        at = text.indexOf(find, qMax<qsizetype>(0, at - find.size() + 1));
    }
    return text;
}

QStringList SplitCommaText(const QString& commaText) {
    QStringList items;
    const qsizetype n = commaText.size();
    qsizetype i = 0;
    while (i < n && IsBlankChar(commaText[i])) ++i;
    while (i < n) {
        QString item;
        if (commaText[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (commaText[i] == QLatin1Char('"')) {
                    // Inside quotes a doubled quote is one character: "a""b",c gives a"b and c.
                    if (i + 1 < n && commaText[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += commaText[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && !IsBlankChar(commaText[i]) && commaText[i] != QLatin1Char(',')) ++i;
            item = commaText.mid(start, i - start);
        }
        items << item;
        while (i < n && IsBlankChar(commaText[i])) ++i;
        // Only one comma is consumed, so in "a,,b" the second comma is met by an unquoted item
        // that ends at once, giving a, an empty item and b; a trailing comma adds no item.
        if (i < n && commaText[i] == QLatin1Char(',')) {
            ++i;
            while (i < n && IsBlankChar(commaText[i])) ++i;
        }
    }
    return items;
}

QString JoinCommaText(const QStringList& items) {
    QStringList written;
    for (const QString& item : items) {
        // An empty item is written as "", so it keeps its place as an item even when it comes
        // last.
        const bool quote =
            item.isEmpty() || std::any_of(item.begin(), item.end(), [](QChar c) {
                return IsBlankChar(c) || c == QLatin1Char(',') || c == QLatin1Char('"');
            });
        if (!quote) {
            written << item;
            continue;
        }
        QString doubled = item;
        doubled.replace(QLatin1String("\""), QLatin1String("\"\""));
        written << QLatin1Char('"') + doubled + QLatin1Char('"');
    }
    return written.join(QLatin1Char(','));
}

QString BuildLikeClause(const QString& fieldExpr, const QString& searchText, bool caseSensitive,
                        bool wholeWords, const TSqlDialect& dialect) {
    QString text = searchText.trimmed();
    QString field = fieldExpr;
    if (!caseSensitive) {
        field = "UPPER(" + fieldExpr + ")";
        text = text.toUpper();
    }

    QString result;
    QString joiner;  // the operator typed since the last condition
    for (const QString& word : SplitCommaText(text)) {
        if (word.isEmpty()) continue;
        if (IsOperator(word)) {
            // Only an operator between two conditions counts.
            if (!result.isEmpty() && joiner.isEmpty()) joiner = word;
            continue;
        }
        if (!result.isEmpty())
            result += " " + (joiner.isEmpty() ? QStringLiteral("OR") : joiner) + " ";
        joiner.clear();

        const QString w = EscapeLiteralBody(word);
        if (wholeWords) {
            result += "(" + dialect.Like(field, w + " %", caseSensitive) + " OR " +
                      dialect.Like(field, "% " + w + " %", caseSensitive) + " OR " +
                      dialect.Like(field, "% " + w, caseSensitive) + ")";
        } else {
            result += dialect.Like(field, "%" + w + "%", caseSensitive);
        }
    }
    return result;
}

bool IsNonEmpty(const QString& s) { return !s.isEmpty(); }

bool FieldIsBlank(const TField& field) {
    // A field of a closed data set, or with no data set, counts as blank.
    if (!field.DataSet() || !field.DataSet()->Active()) return true;
    if (field.IsNull()) return true;
    switch (field.DataKind()) {
        case odbcvalue::Kind::String:
        case odbcvalue::Kind::Memo:
            return field.AsString().isEmpty();
        case odbcvalue::Kind::DateTime:
            return IsZeroDateTime(field.AsDateTime());
        case odbcvalue::Kind::Float:
            return field.AsFloat() == 0;
        default:
            return false;
    }
}

QString QuotedOrNull(const TField& field) {
    if (field.IsNull()) return QStringLiteral("NULL");
    return "'" + EscapeLiteralBody(field.AsString()) + "'";
}

QString TextOrNull(const TField& field) {
    if (field.IsNull()) return QStringLiteral("NULL");
    return field.AsString();
}

QString PickFromFieldList(const QString& variantList, const QString& databaseKind) {
    const QStringList items = SplitCommaText(variantList);
    if (items.isEmpty()) return QString();
    static const QStringList kinds = {"F", "C1", "C2", "C3", "C4", "C5"};
    const qsizetype index = kinds.indexOf(databaseKind);
    // Both "F" (index 0) and an unknown kind (index -1) take item 0. Example: "a,b" with kind "C3"
    // has index 3, which is past the two items, so it gives "a".
    return index > 0 && index < items.size() ? items[index] : items[0];
}

QString ParentDirectory(const QString& path) {
    int met = 0;
    // Starting at the second-last character skips a trailing "/": "/opt/q/bin/" gives "/opt/".
    for (qsizetype i = path.size() - 2; i >= 0; --i) {
        if (path[i] == QLatin1Char('/') && ++met == 2) return path.left(i + 1);
    }
    return QStringLiteral("/");
}

void OpenWithSqlServerTrimFix(TOEDataSet& dataSet) {
    THdbc* db = dataSet.Hdbc();
    // The blank before "trim(" must match, so "ltrim(" and "rtrim(" are not touched.
    if (db && db->DriverName().compare(QLatin1String("SQLSRV32.DLL"), Qt::CaseInsensitive) == 0)
        dataSet.SetSQL(ReplaceAll(dataSet.SQL(), " trim(", " rtrim("));
    dataSet.Open();
}
