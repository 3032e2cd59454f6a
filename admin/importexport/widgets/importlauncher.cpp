#include "admin/importexport/widgets/importlauncher.h"

#include "admin/importexport/dbimportdialog.h"
#include "admin/importexport/transfererror.h"
#include "admin/importexport/widgets/frmdbimport.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/ui/messages.h"

namespace quenadmin {

// Stops at the first problem: a failed property check becomes a warning and a failed Prepare
// becomes an error, and in both cases the wizard is not shown. Success is judged only by
// Imported() after the modal run.
bool ExecuteImport(TDBImportDialog& dialog, QWidget* parent) {
    try {
        dialog.CheckProperties();
    } catch (const EError& e) {
        ui::ShowWarning(e.Message(), parent);
        return false;
    }
    TFrmDBImport wizard(dialog, parent);
    try {
        wizard.Prepare();
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), parent);
        return false;
    }
    wizard.exec();
    return wizard.Imported() > 0;
}

}  // namespace quenadmin
