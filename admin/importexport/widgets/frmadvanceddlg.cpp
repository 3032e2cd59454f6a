#include "admin/importexport/widgets/frmadvanceddlg.h"

#include "admin/importexport/importsetting.h"

namespace quenadmin {

bool EditImportAdvanced(TImportSetting& setting, bool tableSource, QWidget* parent) {
    (void)setting;
    (void)tableSource;
    (void)parent;
    return false;
}

}  // namespace quenadmin
