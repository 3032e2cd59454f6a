// TfrmStdResolutions: the standard resolutions ("Standard Resolutions/
// Procedures") and their numbered steps, each step with an optional linked
// file that a double click opens after asking.
#pragma once

#include <QWidget>

#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class TDataGrid;
class TLoginContext;
class Tswdbnavigator;

class TfrmStdResolutions : public QWidget {
    Q_OBJECT
public:
    explicit TfrmStdResolutions(TLoginContext& context, QWidget* parent = nullptr);

    void ReslHedStateChange();
    void DBGrid1DblClick();

    TOEDataSet TReslHed;
    TOEDataSet TReslDet;
    TDataSource ReslHed;
    TDataSource ReslDet;

    Tswdbnavigator* swdbnavigator1;
    Tswdbnavigator* swdbnavigator2;
    QLineEdit* EditCode;
    QLineEdit* EditDesc;
    QTabWidget* PageControl1;
    TDataGrid* DBGrid1;
    QPushButton* SpeedButton1;
};
