// TSActionTypeMaint: the "Action Types" window, which keeps the types of call
// actions (qxacttyp). A system action type, one the programs write
// themselves, stays: its delete is refused.
#pragma once

#include <memory>

#include "client/reference/referencewindow.h"
#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class TCallWindowHost;
class TLoginContext;
class Tswdbnavigator;
namespace Ui {
class TSActionTypeMaint;
}

class TSActionTypeMaint : public TReferenceWindow {
    Q_OBJECT
public:
    TSActionTypeMaint(TLoginContext& context, QWidget* parent = nullptr,
                      TCallWindowHost* host = nullptr);
    ~TSActionTypeMaint() override;

    TOEDataSet OActTypes;
    TDataSource ActTypes;
    QLineEdit* EdCode;
    QLineEdit* EdDesc;
    QCheckBox* CbSysAct;
    Tswdbnavigator* swdbnavigator1;
    QPushButton* BtnExit;

private:
    std::unique_ptr<Ui::TSActionTypeMaint> form_;
};
