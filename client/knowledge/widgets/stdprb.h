// TfrmStdProblems: the standard problems of each call type ("Standard
// Problems") and their links to standard resolutions, each with a percent
// confidence. The problems shown are those of the major and minor call type
// chosen in the two lists; a new link is picked in TResolutionsPopup.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_stdprb.h"

class TfrmStdProblems : public TModuleWindow, public Ui::TfrmStdProblems {
    Q_OBJECT
public:
    TfrmStdProblems(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TfrmStdProblems() override;

    void RxDBLookupCombo2Change();
    void RxDBLookupCombo1Change();
    void UpDateStdProbs();
    void StdProbStateChange();
    void swdbnavigator2InsertClick();

    TOEDataSet OCallTypeMajor;
    TOEDataSet OCallTypeMinor;
    TOEDataSet TStdProb;
    TOEDataSet TStdReslLink;
    TDataSource StdProb;
    TDataSource StdReslLink;

    // RxDBLookupCombo2: the major call type; RxDBLookupCombo1: the minor.

protected:
    void FirstShow() override;

private:
    void SetUpNavigators();
    void FillMinors();
    QString CurrentMinor(const char* field) const;
    bool BothCodes() const;
};
