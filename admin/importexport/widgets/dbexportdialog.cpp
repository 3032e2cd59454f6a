/*
 * Checks the export component's properties, copies them onto a TFrmDBExport wizard and shows it.
 * Check runs first, so a missing IniFile, DataSet or Connection, or a bad file name, throws before
 * any wizard is built.
 */
#include "admin/importexport/widgets/dbexportdialog.h"

#include <stdexcept>

#include "admin/importexport/exportwizardrules.h"
#include "admin/importexport/widgets/frmdbexport.h"

namespace quenadmin {

void TDBExportDialog::Check() const {
    if (IniFile.isEmpty()) throw std::runtime_error("Property IniFile missing");
    // A null Connection gets the same "Property DataSet missing" message as an empty DataSet.
    if (DataSet.isEmpty() || !Connection) throw std::runtime_error("Property DataSet missing");
    exportwizard::CheckFileName(IniFile);
    if (!ExportFile.isEmpty()) exportwizard::CheckFileName(ExportFile);
}

void TDBExportDialog::Execute(QWidget* parent) {
    Check();
    TFrmDBExport wizard(*Connection, DatabaseKind, DataSet, parent);
    wizard.ExportCaption = ExportCaption;
    wizard.IniFile = IniFile;
    wizard.LoadLastSetting = LoadLastSetting;
    wizard.ExportFile = ExportFile;
    wizard.ShowProgress = ShowProgress;
    wizard.ShowSummary = ShowSummary;
    wizard.QuitAfterExport = QuitAfterExport;
    // Splitting on single blanks with SkipEmptyParts means runs of blanks give no empty names.
    wizard.OtherFields = OtherFields.split(u' ', Qt::SkipEmptyParts);
    wizard.BeforeFieldExport = BeforeFieldExport;
    wizard.BeforeRecordExport = BeforeRecordExport;
    if (FilterField) {
        // The component's events report through a bool reference; here they become predicates that
        // return that bool. They capture this, and the wizard lives only inside Execute.
        wizard.FilterField = [this](const QString& t, const QString& f) {
            bool hide = false;
            FilterField(t, f, hide);
            return hide;
        };
    }
    if (FilterType) {
        wizard.FilterType = [this](const QString& t, int format) {
            bool hide = false;
            FilterType(t, format, hide);
            return hide;
        };
    }
    wizard.Show();
}

}  // namespace quenadmin
