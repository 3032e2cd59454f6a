// TFrmSettings: "Export Settings", the export wizard's list of saved
// settings (see TSavedSettingsDlg).
#pragma once

#include "admin/importexport/widgets/savedsettingsdlg.h"

namespace quenadmin {

class TFrmSettings : public TSavedSettingsDlg {
    Q_OBJECT
public:
    TFrmSettings(TIniFile& ini, QWidget* parent = nullptr);
};

}  // namespace quenadmin
