// TfrmStdProblems: the standard problems of each call type ("Standard
// Problems") and their links to standard resolutions, each with a percent
// confidence. The problems shown are those of the major and minor call type
// chosen in the two lists; a new link is picked in TResolutionsPopup.
#pragma once

#include <QWidget>

#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDataGrid;
class TLoginContext;
class Tswdbnavigator;

class TfrmStdProblems : public QWidget {
    Q_OBJECT
public:
    explicit TfrmStdProblems(TLoginContext& context, QWidget* parent = nullptr);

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

    QComboBox* RxDBLookupCombo2;  // major call type
    QComboBox* RxDBLookupCombo1;  // minor call type
    Tswdbnavigator* swdbnavigator1;
    Tswdbnavigator* swdbnavigator2;
    QLineEdit* EditCode;
    QPlainTextEdit* EditDesc;
    QTabWidget* PageControl1;
    TDataGrid* DBGrid1;
    QPushButton* SpeedButton1;

private:
    void FillMinors();
    QString CurrentMinor(const char* field) const;
    bool BothCodes() const;

    TLoginContext& context_;
};
