// TFrmEAdvancedDlg: "Advanced parameters" of the export wizard: the record
// separator, the case and code-page conversions, the start record and the
// number of records, and on "Formats" the date order and format characters.
// "Apply" puts the changes into force at once (and is
// enabled only after one); OK applies and closes, Cancel drops what was not
// applied.
#pragma once

#include <QDialog>
#include <functional>

#include "admin/importexport/exportsettings.h"
#include "ui_frmeadvanceddlg.h"

namespace quenadmin {

class TFrmEAdvancedDlg : public QDialog, public Ui::TFrmEAdvancedDlg {
    Q_OBJECT
public:
    // The wizard's settings at opening; `apply` receives them changed.
    TFrmEAdvancedDlg(const TExportSettings& settings,
                     std::function<void(const TExportSettings&)> apply, QWidget* parent = nullptr);

    // The dialog's choices over `s`.
    TExportSettings Chosen(TExportSettings s) const;

private:
    void Changed();
    void ApplyClick();
    void OkClick();

    TExportSettings settings_;
    std::function<void(const TExportSettings&)> apply_;
    bool loading_ = true;
};

}  // namespace quenadmin
