/*
 * Export variant of the saved-settings dialog, giving the base its delete-confirmation text with
 * %1 for the setting's name.
 */
#include "admin/importexport/widgets/frmsettings.h"

namespace quenadmin {

TFrmSettings::TFrmSettings(TIniFile& ini, QWidget* parent)
    : TSavedSettingsDlg(
          ini, QStringLiteral("Are you sure that you want to delete the setting '%1' ?"), parent) {
    setObjectName(QStringLiteral("FrmSettings"));
    setWindowTitle(QStringLiteral("Export Settings"));
}

}  // namespace quenadmin
