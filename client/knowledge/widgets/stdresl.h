// TfrmStdResolutions: the standard resolutions ("Standard Resolutions/
// Procedures") and their numbered steps, each step with an optional linked
// file that a double click opens after asking.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_stdresl.h"

class TfrmStdResolutions : public TModuleWindow, public Ui::TfrmStdResolutions {
    Q_OBJECT
public:
    TfrmStdResolutions(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TfrmStdResolutions() override;

    void ReslHedStateChange();
    void DBGrid1DblClick();

    TOEDataSet TReslHed;
    TOEDataSet TReslDet;
    TDataSource ReslHed;
    TDataSource ReslDet;

protected:
    void FirstShow() override;
};
