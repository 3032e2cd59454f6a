// Runs an export with the progress dialog and the message boxes: the run's
// hooks shown to the user.
#pragma once

class QString;
class QWidget;
class TExportRun;

namespace quenadmin {

// showProgress: the "Export..." dialog while the run works. Returns what
// TExportRun::Execute returns.
int RunExport(TExportRun& run, const QString& fileName, bool showProgress, QWidget* parent);

}  // namespace quenadmin
