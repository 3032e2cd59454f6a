#include "admin/importexport/widgets/importlauncher.h"

#include "admin/importexport/dbimportdialog.h"
#include "admin/importexport/transfererror.h"
#include "admin/importexport/widgets/frmdbimport.h"
#include "platform/ui/messages.h"

namespace quenadmin {

bool ExecuteImport(TDBImportDialog& dialog, QWidget* parent) {
    try {
        dialog.CheckProperties();
    } catch (const EError& e) {
        ui::ShowWarning(e.Message(), parent);
        return false;
    }
    TFrmDBImport wizard(dialog, parent);
    wizard.Show();
    return wizard.Imported() > 0;
}

}  // namespace quenadmin
