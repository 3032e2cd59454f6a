// TSProbType: the "Call Types" window: the major call types (qxptmajr) on
// one page and the minor types of the current major (qxptminr) on the
// other, each page with its own record navigator, shown below the pages
// while its page is the active one.
#pragma once

#include <memory>

#include "client/reference/referencewindow.h"
#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class TCallTypePages;
class TCallWindowHost;
class TLoginContext;
class Tswdbnavigator;
namespace Ui {
class TSProbType;
}

class TSProbType : public TReferenceWindow {
    Q_OBJECT
public:
    TSProbType(TLoginContext& context, QWidget* parent = nullptr, TCallWindowHost* host = nullptr);
    ~TSProbType() override;

    TOEDataSet OMajors;
    TOEDataSet OMinors;
    TDataSource Majors;
    TDataSource Minors;
    QTabWidget* PageControl1;
    QWidget* tsMajor;
    QWidget* tsMinor;
    QLineEdit* EdMajCode;
    QLineEdit* EdMajDesc;
    QLineEdit* EdMinCode;
    QLineEdit* EdMinDesc;
    Tswdbnavigator* navMajor;
    Tswdbnavigator* navMinor;
    QPushButton* BtnExit;

    void FormShow();
    void PageControl1Change();
    // Hides the other level's page while one level is edited.
    void UpdatePages();

private:
    std::unique_ptr<Ui::TSProbType> form_;
    std::unique_ptr<TCallTypePages> pages_;
};
