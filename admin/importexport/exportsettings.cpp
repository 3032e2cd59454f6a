#include "admin/importexport/exportsettings.h"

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
