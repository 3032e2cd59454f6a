// TfrmChangeManagement: the "Change Management Projects" window. Projects,
// newest first, are planned with their item, types, priority, people, dates
// and durations; the pages below list the project's actions (added and
// edited through the action dialog), its comments, its links to files and
// the calls linked to it. "Close Project" sets the project's closing status
// and, as the settings row says, closes its open calls with it.
//
// The main window reaches it through TChangeProjectView: to show a project
// by number, read its linked calls again and start a project from a call.
#pragma once

#include "client/changes/projectview.h"
#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_chngmngt.h"

class TfrmChangeManagement : public TModuleWindow,
                             public Ui::TfrmChangeManagement,
                             public TChangeProjectView {
    Q_OBJECT
public:
    TfrmChangeManagement(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TfrmChangeManagement() override;

    TOEDataSet TCM;
    TOEDataSet TCMActions;
    TOEDataSet TCMLinks;
    TOEDataSet TCMCalls;
    TDataSource CM;
    TDataSource CMActions;
    TDataSource CMLinks;
    TDataSource CMCalls;

    // TChangeProjectView
    bool Browsing() const override;
    void GoToDocument(double number) override;
    double ShownProject() const override;
    bool EditingProject() const override;
    void RefreshLinkedCalls() override;
    void StartProjectFromCall(const QString& problemDescription) override;

    // Handlers.
    void BtnCloseProjectClick();
    void ActionsGridDblClick();
    void LinksGridDblClick();
    void CallsGridDblClick();
    // The associated calls' Insert and Delete.
    void LinkCalls();
    void RemoveCallLink();
    // "Close Project" is offered for a status other than blank and "DONE".
    void UpdateCloseButton();

protected:
    void FirstShow() override;

private:
    void BuildLookups();
    void BuildGrids();
    void SetUpNavigators();
    void ProjectChanged();
    void LinksStateChange();
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool canClose_ = false;
};
