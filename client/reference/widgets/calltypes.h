// TSProbType: the "Call Types" window: the major call types (qxptmajr) on
// one page and the minor types of the current major (qxptminr) on the
// other, each page with its own record navigator, shown below the pages
// while its page is the active one.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_calltypes.h"

class TMajorMinorPages;

class TSProbType : public TModuleWindow, public Ui::TSProbType {
    Q_OBJECT
public:
    TSProbType(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TSProbType() override;

    TOEDataSet OMajors;
    TOEDataSet OMinors;
    TDataSource Majors;
    TDataSource Minors;

    void FormShow();
    void PageControl1Change();
    // Hides the other level's page while one level is edited.
    void UpdatePages();

private:
    TMajorMinorPages* pages_;
};
