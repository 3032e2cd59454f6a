// TSHolidays: the "Holidays" window, which records the periods in which
// support users are away (qxholidy). An absence is numbered within its user
// when it is first saved; editing keeps the number.
#pragma once

#include <memory>

#include "client/reference/referencewindow.h"
#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QLineEdit;
class QPushButton;
class QTimeEdit;
class TCallWindowHost;
class THKWDBReference;
class TLoginContext;
class TNullableDateEdit;
class Tswdbnavigator;
namespace Ui {
class TSHolidays;
}

class TSHolidays : public TReferenceWindow {
    Q_OBJECT
public:
    TSHolidays(TLoginContext& context, QWidget* parent = nullptr, TCallWindowHost* host = nullptr);
    ~TSHolidays() override;

    TOEDataSet OHolidays;
    TDataSource Holidays;
    THKWDBReference* HolidayUser;
    TNullableDateEdit* EdDateFrom;
    QTimeEdit* EdTimeFrom;
    TNullableDateEdit* EdDateTo;
    QTimeEdit* EdTimeTo;
    QLineEdit* EdComments;
    Tswdbnavigator* swDBNavigator;
    QPushButton* BtnExit;

    void swDBNavigatorAfterValidate();

private:
    std::unique_ptr<Ui::TSHolidays> form_;
    TLoginContext& context_;
};
