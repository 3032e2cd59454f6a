// The export side of the "Import/Export Data" window: DBExportDialog1 on a
// table of quenadmin's connection. The window calls it for "Export" with the
// chosen table's code.
#pragma once

class QString;
class QWidget;
class THdbc;

namespace quenadmin {

void ExportTable(THdbc& db, const QString& databaseKind, const QString& table, QWidget* parent);

}  // namespace quenadmin
