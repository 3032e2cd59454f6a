// TFrmAdvancedDlg "Advanced parameters" of the import wizard: record
// separator, conversions, start line and count, import mode and date formats
// of one import setting.
#pragma once

class QWidget;
struct TImportSetting;

namespace quenadmin {

// Shows the dialog on the setting; true (and the setting changed) after OK.
// A table source has no record separator to choose.
bool EditImportAdvanced(TImportSetting& setting, bool tableSource, QWidget* parent);

}  // namespace quenadmin
