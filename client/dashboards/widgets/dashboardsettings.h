// TfrmDashBoardSettings: the "Dashboard Settings" window: the dashboards
// (qxdashbd) with their code, description and statement, kept through a
// record navigator that shares its rights with the budgets.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_dashboardsettings.h"

class TfrmDashBoardSettings : public TModuleWindow, public Ui::TfrmDashBoardSettings {
    Q_OBJECT
public:
    TfrmDashBoardSettings(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TfrmDashBoardSettings() override;

    TOEDataSet TDashboards;
    TDataSource Dashboards;

protected:
    void FirstShow() override;
};
