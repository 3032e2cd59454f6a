/*
 * Builds QDate and QTime pattern strings from a transfer's format options and escapes each
 * separator so that the pattern reads it as literal text.
 */
#include "admin/importexport/shortdateformat.h"

namespace {

// The separator as the pattern writes it.
QString PatternLiteral(QChar separator) {
    if (separator.isNull()) return QString();
    // In a Qt pattern, two single quotes stand for one literal quote, and a quoted letter is text
    // rather than a field such as d or M.
    if (separator == u'\'') return QStringLiteral("''");
    if (separator.isLetter()) return u'\'' + QString(separator) + u'\'';
    return QString(separator);
}

}  // namespace

int DateOrderOf(const QString& shortDateFormat) {
    return shortDateFormat.startsWith(u'd', Qt::CaseInsensitive) ? 0 : 1;
}

QString MakeShortDateFormat(int dateOrder, bool leadingZeroes, bool fourDigits, QChar separator) {
    const QString day = leadingZeroes ? QStringLiteral("dd") : QStringLiteral("d");
    const QString month = leadingZeroes ? QStringLiteral("MM") : QStringLiteral("M");
    const QString year = fourDigits ? QStringLiteral("yyyy") : QStringLiteral("yy");
    const QString parts[6][3] = {{day, month, year}, {month, day, year}, {year, month, day},
                                 {year, day, month}, {month, year, day}, {day, year, month}};
    // An order outside 0 to 5 uses row 0. For example, order 2 with leading zeroes, four digits
    // and '-' gives "yyyy-MM-dd".
    const auto& p = parts[dateOrder >= 0 && dateOrder <= 5 ? dateOrder : 0];
    const QString join = PatternLiteral(separator);
    return p[0] + join + p[1] + join + p[2];
}

QString MakeTimeFormat(QChar separator) {
    const QString join = PatternLiteral(separator);
    return QStringLiteral("hh") + join + QStringLiteral("mm") + join + QStringLiteral("ss");
}
