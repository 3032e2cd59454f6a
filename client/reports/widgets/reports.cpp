/*
 * Lists report groups and the reports of the chosen group, then runs the chosen report through
 * RunCatalogueReport with four callbacks: AskFilter shows the filter prompt, ChooseOutput asks for
 * a printer or PDF file by the destination buttons, Audit records an event, and Output reads the
 * rows and prints, writes or previews them. running_ blocks a second run and the window's closing
 * while a run is under way. Previews are tracked through QPointer, so ones the user closes drop
 * out of previews_ by themselves.
 */
#include "client/reports/widgets/reports.h"

#include <QCloseEvent>
#include <QPrinter>

#include "client/reports/reportrun.h"
#include "client/reports/widgets/reportfilter.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/login/logincontext.h"
#include "framework/sql/widgets/reportprogress.h"
#include "platform/report/reportdata.h"
#include "platform/report/reporterror.h"
#include "platform/report/reportfile.h"
#include "platform/report/selection.h"
#include "platform/report/widgets/reportpreview.h"
#include "platform/report/widgets/reportprint.h"
#include "platform/ui/messages.h"

TSReports::TSReports(TLoginContext& context, TWindowHost* host,
                     std::function<QString()> dataAreaFolder, QWidget* parent)
    : TModuleWindow(context, host, parent), dataAreaFolder_(std::move(dataAreaFolder)) {
    setupUi(this);
    ConnectReporting(lbReportGroups, &QListWidget::currentRowChanged, this,
                     &TSReports::GroupChanged);
    ConnectReporting(btRunReport, &QPushButton::clicked, this, &TSReports::btRunReportClick);
    connect(btExit, &QPushButton::clicked, this, &QWidget::close);
}

TSReports::~TSReports() { DeleteControls(); }

void TSReports::FirstShow() {
    groups_ = ListReportGroups(Context().Db());
    for (const TReportGroupRow& g : groups_) lbReportGroups->addItem(g.Description);
    // Setting row 0 changes the current row from none, which fires GroupChanged and fills the
    // first group's reports.
    if (!groups_.isEmpty()) lbReportGroups->setCurrentRow(0);
}

void TSReports::GroupChanged() {
    // Both lists are cleared first, so a row out of range, such as -1 after the groups list
    // empties, leaves no reports shown.
    lbReports->clear();
    reports_.clear();
    const int row = lbReportGroups->currentRow();
    if (row < 0 || row >= groups_.size()) return;
    reports_ = ListReports(Context().Db(), groups_.at(row).Code);
    for (const TCatalogueReport& r : reports_) lbReports->addItem(r.Description);
    if (!reports_.isEmpty()) lbReports->setCurrentRow(0);
}

const TCatalogueReport* TSReports::CurrentReport() const {
    const int row = lbReports->currentRow();
    // Null when no report row is selected.
    return row >= 0 && row < reports_.size() ? &reports_.at(row) : nullptr;
}

QString TSReports::Folder() const {
    return CatalogueFolder(Context().Db(), dataAreaFolder_ ? dataAreaFolder_() : QString());
}

QList<TReportPreview*> TSReports::Previews() const {
    QList<TReportPreview*> out;
    // Previews already destroyed have null pointers and are skipped.
    for (const QPointer<TReportPreview>& p : previews_)
        if (p) out << p.data();
    return out;
}

TReportData TSReports::ReadWithProgress(TReportFile& file) {
    TSelection selection = CheckSelection(file);
    return ReadReportWithProgress(this, Context().Db(), Context().Dialect(), file, selection);
}

void TSReports::btRunReportClick() {
    const TCatalogueReport* current = CurrentReport();
    // running_ stops a second run from a click that arrives while a dialog or the progress window
    // is processing events.
    if (!current || running_) return;
    // The report is copied because GroupChanged clears reports_, which can happen while the run's
    // dialogs process events, and that would leave the pointer dangling.
    const TCatalogueReport report = *current;
    std::unique_ptr<QPrinter> printer;
    QString pdf;
    TRunSteps steps;
    steps.AskFilter = [this](const TCatalogueReport& r, TFilterResult& filter) {
        TReportFilter prompt(Context(), r, this);
        if (prompt.exec() != QDialog::Accepted) return false;
        filter = prompt.Result();
        return true;
    };
    // printer and pdf are captured by reference: ChooseOutput fills them and Output reads them.
    // With neither destination checked, true is returned and both stay empty, which Output takes
    // as preview. The default PDF name keeps the file name's last path part up to its first dot:
    // "rep/sales.v2.qxr" gives "sales.pdf".
    steps.ChooseOutput = [&](const TCatalogueReport& r) {
        if (rbPrinter->isChecked()) {
            printer = AskForPrinter(this, r.Description);
            return printer != nullptr;
        }
        if (rbFile->isChecked()) {
            pdf = AskForPdfFile(
                this, r.FileName.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0) +
                          QStringLiteral(".pdf"));
            return !pdf.isEmpty();
        }
        return true;
    };
    steps.Audit = [this](const QString& text) {
        Context().AuditEvent(QStringLiteral("RPRP"), text);
    };
    steps.Output = [&](TReportFile& file) {
        const TReportData data = ReadWithProgress(file);
        if (printer) {
            PrintReport(data, *printer);
        } else if (!pdf.isEmpty()) {
            const int pages = WriteReportPdf(data, pdf);
            // The page count is worded for one or many: 1 gives "1 page", 3 gives "3 pages".
            ui::ShowInformation(QStringLiteral("The report was written to %1 (%2).")
                                    .arg(pdf, pages == 1 ? QStringLiteral("1 page")
                                                         : QStringLiteral("%1 pages").arg(pages)),
                                this);
        } else {
            // Previews are parented to this window and tracked so closeEvent can close them.
            auto* preview = new TReportPreview(data, this);
            previews_ << preview;
            preview->show();
        }
    };
    // running_ is cleared on every way out: after a cancel or a normal finish at the end, in each
    // error handler, and before any other exception is rethrown.
    running_ = true;
    try {
        RunCatalogueReport(Context().Db(), report, Folder(), steps);
    } catch (const EReportCancelled&) {
    } catch (const ESelectionError&) {
        running_ = false;
        ui::ShowError(QStringLiteral("Error in filter query - cannot run report"), this);
    } catch (const EReportRun& e) {
        running_ = false;
        ui::ShowError(QString::fromUtf8(e.what()), this);
    } catch (...) {
        running_ = false;
        throw;
    }
    running_ = false;
}

void TSReports::closeEvent(QCloseEvent* event) {
    // Closing is refused while a run is going, so the run's callbacks never outlive the window.
    if (running_) {
        event->ignore();
        ui::ShowError(QStringLiteral("Report running - cannot close Reports window at this time"),
                      this);
        return;
    }
    // Live previews are closed before the window itself closes.
    for (const QPointer<TReportPreview>& p : previews_)
        if (p) p->close();
    TModuleWindow::closeEvent(event);
}
