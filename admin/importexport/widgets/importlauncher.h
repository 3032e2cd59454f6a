// The import side of the "Import/Export Data" window: runs the import wizard
// for a TDBImportDialog set up by its owner (DBImportDialog1).
#pragma once

class QWidget;
class TDBImportDialog;

namespace quenadmin {

// Checks the dialog's properties (their messages as warnings), then shows the
// wizard modally. False when a check failed or nothing was imported.
bool ExecuteImport(TDBImportDialog& dialog, QWidget* parent);

}  // namespace quenadmin
