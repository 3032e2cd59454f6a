/*
 * Runs RunReport on a TStoppableRun's connection while a modal progress dialog, refreshed by a
 * timer, shows the records read. The worker leaves its result or exception in locals. The calling
 * thread waits in a local event loop until Finished. A stop then takes precedence over any
 * captured failure, which is rethrown here.
 */
#include "framework/sql/widgets/reportprogress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <exception>

#include "framework/sql/reportquery.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/stoppablerun.h"
#include "platform/report/reporterror.h"
#include "platform/report/reportfile.h"
#include "platform/report/selection.h"

TReportData ReadReportWithProgress(QWidget* parent, THdbc& db, const TSqlDialect& dialect,
                                   const TReportFile& file, TSelection& selection) {
    TStoppableRun run(db);
    // Atomic because the worker writes it while the timer on the window's thread reads it.
    std::atomic<int> records{0};
    TReportData data;
    std::exception_ptr failure;
    // The statements run and the rows are read off the window's thread; the
    // window waits for the run, and Cancel stops it in the driver.
    run.Start([&](THdbc& connection) {
        try {
            data = RunReport(
                file, selection, connection, dialect,
                [&](int read) {
                    records = read;
                    // The progress callback answers false once a stop was requested.
                    return !run.Stopping();
                },
                [&](THstmt* statement) {
                    // The statement now executing becomes the cancel action, so Stop can interrupt
                    // it inside the driver; a null statement clears that action.
                    run.SetCancel(statement
                                      ? std::function<void()>([statement] { statement->Cancel(); })
                                      : std::function<void()>());
                });
        } catch (...) {
            // An exception cannot cross threads, so it is kept here and rethrown after the wait.
            failure = std::current_exception();
        }
    });
    QProgressDialog progress(QStringLiteral("Reading the report's rows"), QStringLiteral("Cancel"),
                             0, 0, parent);
    progress.setObjectName(QStringLiteral("ReportProgress"));
    progress.setWindowTitle(file.Title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    QObject::connect(&progress, &QProgressDialog::canceled, &run, &TStoppableRun::Stop);
    QTimer count;
    QObject::connect(&count, &QTimer::timeout, &progress, [&] {
        progress.setLabelText(QStringLiteral("Reading the report's rows: %1").arg(records.load()));
    });
    count.start(200);
    QEventLoop wait;
    QObject::connect(&run, &TStoppableRun::Finished, &wait, &QEventLoop::quit);
    // Without this check the loop would wait forever if Finished came before the connection.
    if (run.Running()) wait.exec();
    count.stop();
    progress.reset();
    // Cancelling throws EReportCancelled even when the read also failed.
    if (run.Stopping()) throw EReportCancelled();
    if (failure) std::rethrow_exception(failure);
    return data;
}
