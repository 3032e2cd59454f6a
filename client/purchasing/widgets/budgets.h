// TfrmBudgets: the "Budgets" window: the budgets (qxbudget) that request and order lines are
// charged to, by code.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_budgets.h"

class TfrmBudgets : public TModuleWindow, public Ui::TfrmBudgets {
    Q_OBJECT
public:
    TfrmBudgets(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TfrmBudgets() override;

    TOEDataSet TBudgets;
    TDataSource Budgets;

protected:
    void FirstShow() override;
};
