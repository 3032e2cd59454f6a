// TFrmImpSettings: "Import Settings", the import wizard's list of saved
// settings (see TSavedSettingsDlg).
#pragma once

#include "admin/importexport/widgets/savedsettingsdlg.h"

class TFrmImpSettings : public TSavedSettingsDlg {
    Q_OBJECT
public:
    TFrmImpSettings(TIniFile& ini, QWidget* parent = nullptr);
};
