// TFrmAdvancedDlg "Advanced parameters" of the import wizard: record
// separator, conversions, start line and count, import mode and date formats
// of one import setting.
#pragma once

#include <QDialog>
#include <QStringList>

#include "admin/importexport/importadvanced.h"
#include "ui_frmadvanceddlg.h"

class QWidget;
struct TImportSetting;

namespace quenadmin {

class TFrmAdvancedDlg : public QDialog, public Ui::TFrmAdvancedDlg {
    Q_OBJECT
public:
    // Opens on "General" with the setting's values. A table source has no
    // record separator to choose. `indexes`: the target's indexes offered
    // for update mode (none: "No index", and update by index is refused).
    TFrmAdvancedDlg(const TImportSetting& setting, bool tableSource,
                    const QStringList& indexes = {}, QWidget* parent = nullptr);

    // The values as the controls hold them.
    TImportAdvanced Chosen() const;
    // For a target without a key: records can only be appended.
    void OfferAppendOnly();

private:
    void UpdateModeControls();
    void IndexChosen();
    void FocusOn(QWidget* w);
    void OkClick();

    QStringList indexes_;
};

// Shows the dialog on the setting; true (and the setting changed) after OK.
// A table source has no record separator to choose; a target without a key
// (`appendOnly`) is only appended to.
bool EditImportAdvanced(TImportSetting& setting, bool tableSource, QWidget* parent,
                        bool appendOnly = false);

}  // namespace quenadmin
