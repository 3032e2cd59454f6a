// TfrmManufacturers: the "Manufacturers" window, a plain register of the
// makers of resources (qxmanfct) with their support line and web address. A
// maker still named by a resource cannot be deleted.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_manufacturers.h"

class TfrmManufacturers : public TModuleWindow, public Ui::TfrmManufacturers {
    Q_OBJECT
public:
    TfrmManufacturers(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TfrmManufacturers() override;

    TOEDataSet TManufacturers;
    TDataSource Manufacturers;

protected:
    void FirstShow() override;
};
