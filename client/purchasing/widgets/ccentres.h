// TfrmCostCentres: the "Cost Centres" window: the cost centres (qxccent) that request and order
// lines and resources are charged to, by code.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_ccentres.h"

class TfrmCostCentres : public TModuleWindow, public Ui::TfrmCostCentres {
    Q_OBJECT
public:
    TfrmCostCentres(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TfrmCostCentres() override;

    TOEDataSet TCostCentres;
    TDataSource CostCentres;

protected:
    void FirstShow() override;
};
