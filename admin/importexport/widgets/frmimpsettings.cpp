/*
 * Import variant of the saved-settings dialog: its delete-confirmation text, object name and
 * title.
 */
#include "admin/importexport/widgets/frmimpsettings.h"

TFrmImpSettings::TFrmImpSettings(TIniFile& ini, QWidget* parent)
    : TSavedSettingsDlg(
          ini, QStringLiteral("Are you sur that you want to delete the setting '%1' ?"), parent) {
    setObjectName(QStringLiteral("FrmImpSettings"));
    setWindowTitle(QStringLiteral("Import Settings"));
}
