// TSReports: the "Quenrix! Reports" window: the report groups and their
// reports, a destination (screen, printer, PDF file) and "Run Report",
// which runs the chosen report in the steps of RunCatalogueReport
// (client/reports/reportrun.h) under the user's login; the report's
// statements run on a connection of their own, off the window's thread, and
// can be stopped. The window stays open while a run reads its rows and
// writes its output, and closing it closes the previews it opened.
#pragma once

#include <QList>
#include <QPointer>
#include <functional>

#include "client/reports/reportcatalogue.h"
#include "framework/forms/widgets/modulewindow.h"
#include "ui_reports.h"

class TReportPreview;
struct TReportData;
struct TReportFile;

class TSReports : public TModuleWindow, public Ui::TSReports {
    Q_OBJECT
public:
    // dataAreaFolder gives the folder a relative reports folder is below.
    TSReports(TLoginContext& context, TWindowHost* host, std::function<QString()> dataAreaFolder,
              QWidget* parent = nullptr);
    ~TSReports() override;

    void GroupChanged();
    void btRunReportClick();
    // The reports folder as a run uses it.
    QString Folder() const;
    bool Running() const { return running_; }
    QList<TReportPreview*> Previews() const;
    // Reads the prepared report off the window's thread, with a progress
    // window whose Cancel stops it, also while a statement runs
    // (EReportCancelled).
    TReportData ReadWithProgress(TReportFile& file);

protected:
    void FirstShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    const TCatalogueReport* CurrentReport() const;

    std::function<QString()> dataAreaFolder_;
    QList<TReportGroupRow> groups_;
    QList<TCatalogueReport> reports_;
    QList<QPointer<TReportPreview>> previews_;
    bool running_ = false;
};
