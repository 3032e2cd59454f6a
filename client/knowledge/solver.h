// TfrmSolver: the knowledge-base browser ("KnowledgeBase Browser") for a
// call's type: the standard problems of its major and minor type, the
// resolutions linked to the current problem by confidence, and the steps of
// the current resolution. Nothing is changed from it.
#pragma once

#include <QWidget>

#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QPushButton;
class QTabWidget;
class TDataGrid;
class TLoginContext;

class TfrmSolver : public QWidget {
    Q_OBJECT
public:
    TfrmSolver(TLoginContext& context, const QString& majorType, const QString& minorType,
               QWidget* parent = nullptr);

    void TStdProbAfterScroll();
    void PageControl1Change();

    TOEDataSet TStdProb;
    TOEDataSet TProbLinks;
    TOEDataSet TReslSteps;
    TDataSource StdProb;
    TDataSource ProbLinks;
    TDataSource ReslSteps;

    TDataGrid* DBGrid1;  // problems
    TDataGrid* DBGrid2;  // resolutions
    TDataGrid* DBGrid3;  // steps
    QTabWidget* PageControl1;
    QPushButton* SpeedButton2;
};
