/*
 * Derives text from an export setting: the record separator, the date and time format strings, and
 * the date order a new setting starts with.
 */
#include "admin/importexport/exportsettings.h"

#include <QLocale>

#include "admin/importexport/shortdateformat.h"

QString TExportSettings::RecordSeparator() const {
    switch (recFieldSeparator) {
        case 1:
            return QStringLiteral("\r");
        case 2:
            return QStringLiteral("\n");
        case 3:
            return recSepOther;
        default:
            // Any value other than 1 to 3, including 0, gives CRLF.
            return QStringLiteral("\r\n");
    }
}

void TExportSettings::RebuildFormats() {
    dateFormat = MakeShortDateFormat(dateOrder, leadingZeroes, fourDigits, dateSeparator);
    // A null time separator gives "hhmmss" with nothing between the parts.
    const QString sep = timeSeparator.isNull() ? QString() : QString(timeSeparator);
    timeFormat = QStringLiteral("hh") + sep + QStringLiteral("mm") + sep + QStringLiteral("ss");
}

int SystemDateOrder() {
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    // A year-first system format such as "yyyy-MM-dd" also gives 1.
    return format.startsWith(u'd', Qt::CaseInsensitive) ? 0 : 1;
}
