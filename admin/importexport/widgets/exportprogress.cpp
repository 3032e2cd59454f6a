/*
 * Wires a TExportRun's hooks to message boxes and an optional gauge dialog, then runs the export.
 * The gauge is a local unique_ptr shared by reference between the Begin, Progress and End hooks:
 * Begin creates it, each Progress call advances it and checks Cancel, and End destroys it.
 */
#include "admin/importexport/widgets/exportprogress.h"

#include <QApplication>
#include <memory>

#include "admin/importexport/exportrun.h"
#include "admin/importexport/widgets/frmgauge.h"
#include "platform/ui/messages.h"

namespace quenadmin {

int RunExport(TExportRun& run, const QString& fileName, bool showProgress, QWidget* parent) {
    std::unique_ptr<TFrmGauge> gauge;
    run.hooks.Error = [parent](const QString& m) { ui::ShowError(m, parent); };
    run.hooks.Summary = [parent](const QString& m) { ui::ShowInformation(m, parent); };
    run.hooks.Begin = [&](int count) {
        if (!showProgress) return;
        gauge = std::make_unique<TFrmGauge>(parent);
        gauge->SetMaximum(count);
        gauge->SetPosition(0);
        gauge->show();
        QApplication::processEvents();
    };
    run.hooks.Progress = [&](int done, int) {
        if (gauge) gauge->SetPosition(done);
        // Let Cancel and the animation be seen.
        QApplication::processEvents();
        // False only when a gauge exists and its Cancel was pressed; without a gauge this is
        // always true.
        return !(gauge && gauge->Cancelled());
    };
    run.hooks.End = [&] { gauge.reset(); };
    return run.Execute(fileName);
}

}  // namespace quenadmin
