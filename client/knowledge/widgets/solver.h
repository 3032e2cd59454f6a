// TfrmSolver: the knowledge-base browser ("KnowledgeBase Browser") for a
// call's type: the standard problems of its major and minor type, the
// resolutions linked to the current problem by confidence, and the steps of
// the current resolution. Nothing is changed from it.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_solver.h"

class TfrmSolver : public TModuleWindow, public Ui::TfrmSolver {
    Q_OBJECT
public:
    TfrmSolver(TLoginContext& context, TWindowHost* host, const QString& majorType,
               const QString& minorType, QWidget* parent = nullptr);
    ~TfrmSolver() override;

    void TStdProbAfterScroll();
    void PageControl1Change();

    TOEDataSet TStdProb;
    TOEDataSet TProbLinks;
    TOEDataSet TReslSteps;
    TDataSource StdProb;
    TDataSource ProbLinks;
    TDataSource ReslSteps;
    // DBGrid1: the problems; DBGrid2: their resolutions; DBGrid3: the steps.

protected:
    void FirstShow() override;
};
