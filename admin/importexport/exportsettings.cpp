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
            return QStringLiteral("\r\n");
    }
}

void TExportSettings::RebuildFormats() {
    dateFormat = MakeShortDateFormat(dateOrder, leadingZeroes, fourDigits, dateSeparator);
    timeFormat = MakeTimeFormat(timeSeparator);
}

int SystemDateOrder() { return DateOrderOf(QLocale::system().dateFormat(QLocale::ShortFormat)); }
