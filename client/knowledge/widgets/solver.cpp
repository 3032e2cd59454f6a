/*
 * Read-only browser in three linked levels: the standard problems of one major and minor call
 * type, the resolutions linked to the current problem, and the steps of the current resolution.
 * Moving through the problems reopens the links for the new problem and returns to the resolution
 * page. Steps are loaded only when the steps page is selected, for the current link's rcode. The
 * steps tab is hidden while there is no problem or the problem has no links.
 */
#include "client/knowledge/widgets/solver.h"

#include <QPushButton>
#include <QTabWidget>

#include "client/knowledge/knowledgerows.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/login/logincontext.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/field.h"

namespace {

// Positions of the resolution and steps pages in PageControl1.
enum { kResolutionPage = 0, kStepsPage = 1 };

}  // namespace

TfrmSolver::TfrmSolver(TLoginContext& context, TWindowHost* host, const QString& majorType,
                       const QString& minorType, QWidget* parent)
    : TModuleWindow(context, host, parent),
      TStdProb(&context.Db()),
      TProbLinks(&context.Db()),
      TReslSteps(&context.Db()) {
    SetLoadsLayout(false);
    setupUi(this);
    PrepareBrowserProblems(TStdProb);
    // The codes are trimmed before they are bound. The problems are not opened until FirstShow.
    TStdProb.ParamByName(QStringLiteral("majcode")) = majorType.trimmed();
    TStdProb.ParamByName(QStringLiteral("mincode")) = minorType.trimmed();
    PrepareBrowserResolutions(TProbLinks);
    PrepareBrowserSteps(TReslSteps);
    StdProb.SetDataSet(&TStdProb);
    ProbLinks.SetDataSet(&TProbLinks);
    ReslSteps.SetDataSet(&TReslSteps);

    DBGrid1->SetColumns(
        {{QStringLiteral("probdesc"), QStringLiteral("Standard Problems for this Call Type"), -1}});
    DBGrid2->SetColumns(
        {{QStringLiteral("confidence"), QStringLiteral("Confidence"), 80, TGridColumn::Number},
         {QStringLiteral("resldesc"), QStringLiteral("Description"), -1}});
    DBGrid3->SetColumns(
        {{QStringLiteral("reslstep"), QStringLiteral("Step"), 60, TGridColumn::Number},
         {QStringLiteral("resldesc"), QStringLiteral("Description"), -1}});
    DBGrid1->SetDataSource(&StdProb);
    DBGrid2->SetDataSource(&ProbLinks);
    DBGrid3->SetDataSource(&ReslSteps);

    connect(&StdProb, &TDataSource::scrolled, this, &TfrmSolver::TStdProbAfterScroll);
    ConnectReporting(PageControl1, &QTabWidget::currentChanged, this,
                     &TfrmSolver::PageControl1Change);
    connect(SpeedButton2, &QPushButton::clicked, this, &QWidget::close);
}

TfrmSolver::~TfrmSolver() { DeleteControls(); }

void TfrmSolver::FirstShow() {
    StdProb.Open();
    // Called by hand once after opening, so the links and the steps tab match the first problem
    // row.
    TStdProbAfterScroll();
}

void TfrmSolver::TStdProbAfterScroll() {
    PageControl1->setCurrentIndex(kResolutionPage);
    ProbLinks.Close();
    // With no problem row the links stay closed. The && short-circuits before IsEmpty is read on
    // the closed link set.
    const bool problem = TStdProb.Active() && !TStdProb.IsEmpty();
    if (problem) {
        TProbLinks.ParamByName(QStringLiteral("pcode")) =
            TStdProb.FieldByName(QStringLiteral("code")).AsString().trimmed();
        ProbLinks.Open();
    }
    // TProbLinks is checked after ProbLinks has opened it, so an open link set with no rows hides
    // the steps page.
    PageControl1->setTabVisible(kStepsPage, problem && !TProbLinks.IsEmpty());
}

void TfrmSolver::PageControl1Change() {
    if (PageControl1->currentIndex() != kStepsPage) return;
    // Closed first, so a missing or empty link set leaves the steps grid empty instead of showing
    // the previous resolution's steps.
    ReslSteps.Close();
    if (!TProbLinks.Active() || TProbLinks.IsEmpty()) return;
    TReslSteps.ParamByName(QStringLiteral("rcode")) =
        TProbLinks.FieldByName(QStringLiteral("rcode")).AsString().trimmed();
    ReslSteps.Open();
    // First puts the cursor on the lowest row of the reopened steps.
    ReslSteps.First();
}
