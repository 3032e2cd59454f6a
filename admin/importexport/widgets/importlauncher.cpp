#include "admin/importexport/widgets/importlauncher.h"

#include "admin/importexport/dbimportdialog.h"

namespace quenadmin {

bool ExecuteImport(TDBImportDialog& dialog, QWidget* parent) {
    (void)parent;
    dialog.CheckProperties();
    return false;
}

}  // namespace quenadmin
