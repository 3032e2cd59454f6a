// TMaintSevType: the "Severity Types" window, which keeps the severities of
// calls (qxsevrtp) listed by rating, ties by code.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_severitytypes.h"

class TMaintSevType : public TModuleWindow, public Ui::TMaintSevType {
    Q_OBJECT
public:
    TMaintSevType(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TMaintSevType() override;

    TOEDataSet OSevTypes;
    TDataSource SevTypes;
};
