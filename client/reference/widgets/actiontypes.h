// TSActionTypeMaint: the "Action Types" window, which keeps the types of call
// actions (qxacttyp). A system action type, one the programs write
// themselves, stays: its delete is refused.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_actiontypes.h"

class TSActionTypeMaint : public TModuleWindow, public Ui::TSActionTypeMaint {
    Q_OBJECT
public:
    TSActionTypeMaint(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TSActionTypeMaint() override;

    TOEDataSet OActTypes;
    TDataSource ActTypes;
};
