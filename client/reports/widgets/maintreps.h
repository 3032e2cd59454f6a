// TSMaintReps: the "Quenrix! Reports Maintenance" window: report groups
// (qx_repgr) and, below, the reports of the current group (qx_reps), each on
// its own record navigator. A group's delete takes its reports with it (their
// filter rows stay); "Browse" picks a report file inside the reports folder;
// "Edit Report" opens the file in the desktop's editor; "Report Filter
// Options" defines the report's filter (TReportFilterOpts).
#pragma once

#include <QUrl>
#include <functional>

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_maintreps.h"

class TSMaintReps : public TModuleWindow, public Ui::TSMaintReps {
    Q_OBJECT
public:
    TSMaintReps(TLoginContext& context, TWindowHost* host, std::function<QString()> dataAreaFolder,
                QWidget* parent = nullptr);
    ~TSMaintReps() override;

    TOEDataSet TGroups;
    TOEDataSet TReports;
    TDataSource Groups;
    TDataSource Reports;

    // Opens a report file for editing (the desktop's opener unless a test
    // replaces it).
    std::function<bool(const QUrl&)> OpenFile;

    void GroupsStateChange();
    void UpdateButtons();
    void btBrowseClick();
    void btEditReportClick();
    void btFilterOptionsClick();
    void DeleteGroup();
    QString Folder() const;

protected:
    void FirstShow() override;

private:
    std::function<QString()> dataAreaFolder_;
    bool mayDefine_ = false;    // ADRMRPER
    bool editAllowed_ = false;  // cr_edit
};
