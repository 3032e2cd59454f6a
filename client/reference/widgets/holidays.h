// TSHolidays: the "Holidays" window, which records the periods in which
// support users are away (qxholidy). An absence is numbered within its user
// when it is first saved; editing keeps the number.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_holidays.h"

class TSHolidays : public TModuleWindow, public Ui::TSHolidays {
    Q_OBJECT
public:
    TSHolidays(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TSHolidays() override;

    TOEDataSet OHolidays;
    TDataSource Holidays;

    void swDBNavigatorAfterValidate();

private:
    void SetUpUserLookup();
};
