#include "admin/importexport/shortdateformat.h"

#include <QLocale>

QString FormatLiteral(QChar c) {
    if (c == u'\'') return QStringLiteral("''");
    if (c.isLetter()) return u'\'' + QString(c) + u'\'';
    return QString(c);
}

QString MakeShortDateFormat(int dateOrder, bool leadingZeroes, bool fourDigits, QChar separator) {
    const QString sep = FormatLiteral(separator);
    const QString day = leadingZeroes ? QStringLiteral("dd") : QStringLiteral("d");
    const QString month = leadingZeroes ? QStringLiteral("MM") : QStringLiteral("M");
    const QString year = fourDigits ? QStringLiteral("yyyy") : QStringLiteral("yy");
    const QString parts[6][3] = {{day, month, year}, {month, day, year}, {year, month, day},
                                 {year, day, month}, {month, year, day}, {day, year, month}};
    const auto& p = parts[dateOrder >= 0 && dateOrder <= 5 ? dateOrder : 0];
    return p[0] + sep + p[1] + sep + p[2];
}

int SystemDateOrder() {
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    return format.startsWith(u'd', Qt::CaseInsensitive) ? 0 : 1;
}
