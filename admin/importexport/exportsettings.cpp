#include "admin/importexport/exportsettings.h"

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
    const QString sep = FormatLiteral(timeSeparator);
    timeFormat = QStringLiteral("hh") + sep + QStringLiteral("mm") + sep + QStringLiteral("ss");
}
