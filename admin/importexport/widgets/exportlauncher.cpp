/*
 * Builds a TDBExportDialog for one table of the connection, with a fixed caption and settings
 * file, and runs it, showing any exception as an error box.
 */
#include "admin/importexport/widgets/exportlauncher.h"

#include "admin/importexport/widgets/dbexportdialog.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/ui/messages.h"

namespace quenadmin {

void ExportTable(THdbc& db, const QString& databaseKind, const QString& table, QWidget* parent) {
    TDBExportDialog DBExportDialog1;
    DBExportDialog1.ExportCaption = QStringLiteral("Export Data");
    DBExportDialog1.IniFile = QStringLiteral("test");
    // With this off, the wizard opens on the table's default setting even when the settings file
    // holds a last one.
    DBExportDialog1.LoadLastSetting = false;
    DBExportDialog1.Connection = &db;
    DBExportDialog1.DatabaseKind = databaseKind;
    DBExportDialog1.DataSet = table;
    try {
        DBExportDialog1.Execute(parent);
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), parent);
    }
}

}  // namespace quenadmin
