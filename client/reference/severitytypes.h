// TMaintSevType: the "Severity Types" window, which keeps the severities of
// calls (qxsevrtp) listed by rating, ties by code.
#pragma once

#include <memory>

#include "client/reference/referencewindow.h"
#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QLineEdit;
class QPushButton;
class TCallWindowHost;
class TLoginContext;
class Tswdbnavigator;
namespace Ui {
class TMaintSevType;
}

class TMaintSevType : public TReferenceWindow {
    Q_OBJECT
public:
    TMaintSevType(TLoginContext& context, QWidget* parent = nullptr,
                  TCallWindowHost* host = nullptr);
    ~TMaintSevType() override;

    TOEDataSet OSevTypes;
    TDataSource SevTypes;
    QLineEdit* EdCode;
    QLineEdit* EdDesc;
    QLineEdit* EdRating;
    Tswdbnavigator* swDBNavigator;
    QPushButton* BtnExit;

private:
    std::unique_ptr<Ui::TMaintSevType> form_;
};
