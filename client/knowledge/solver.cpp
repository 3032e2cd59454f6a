/*
 * Shows a read-only chain of three queries: the problems of the given call type, the resolutions
 * linked to the current problem, and the steps of the current resolution. Moving in the problem
 * grid reruns the link query and goes back to the resolutions page. Steps are loaded only when the
 * steps page is opened, from whichever link is current at that moment.
 */
#include "client/knowledge/solver.h"

#include <QPushButton>
#include <QTabWidget>

#include "framework/login/logincontext.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/field.h"
#include "ui_solver.h"

namespace {

enum { kResolutionPage = 0, kStepsPage = 1 };

}  // namespace

TfrmSolver::TfrmSolver(TLoginContext& context, const QString& majorType, const QString& minorType,
                       QWidget* parent)
    : QWidget(parent),
      TStdProb(&context.Db()),
      TProbLinks(&context.Db()),
      TReslSteps(&context.Db()) {
    Ui::frmSolver form;
    form.setupUi(this);
    DBGrid1 = form.DBGrid1;
    DBGrid2 = form.DBGrid2;
    DBGrid3 = form.DBGrid3;
    PageControl1 = form.PageControl1;
    SpeedButton2 = form.SpeedButton2;

    TStdProb.SetSQL(QStringLiteral(
        "select * from qxstdprb where majcode = :majcode and mincode = :mincode order by code"));
    // Types are trimmed before binding; a call without a type binds empty strings.
    TStdProb.ParamByName(QStringLiteral("majcode")) = majorType.trimmed();
    TStdProb.ParamByName(QStringLiteral("mincode")) = minorType.trimmed();
    TProbLinks.SetSQL(QStringLiteral(
        "select qxprlink.pcode, qxprlink.rcode, qxprlink.confidence, qxrslhed.resldesc "
        "from qxprlink inner join qxrslhed on qxprlink.rcode = qxrslhed.code "
        "where qxprlink.pcode = :pcode order by qxprlink.confidence"));
    TReslSteps.SetSQL(
        QStringLiteral("select * from qxrsldet where reslcode = :rcode order by reslstep"));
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
    connect(PageControl1, &QTabWidget::currentChanged, this, &TfrmSolver::PageControl1Change);
    connect(SpeedButton2, &QPushButton::clicked, this, &QWidget::close);
    StdProb.Open();
    // The scroll handler is called directly after opening, so the first problem's links load even
    // if opening emits no scroll.
    TStdProbAfterScroll();
}

void TfrmSolver::TStdProbAfterScroll() {
    // Going back to the resolutions page keeps steps from a previous problem's resolution out of
    // view. The page change itself loads nothing, because PageControl1Change acts only on the
    // steps page.
    PageControl1->setCurrentIndex(kResolutionPage);
    ProbLinks.Close();
    const bool problem = TStdProb.Active() && !TStdProb.IsEmpty();
    if (problem) {
        TProbLinks.ParamByName(QStringLiteral("pcode")) =
            TStdProb.FieldByName(QStringLiteral("code")).AsString().trimmed();
        ProbLinks.Open();
    }
    // The steps tab is offered only when the problem has at least one linked resolution, since
    // steps are read from the current link.
    PageControl1->setTabVisible(kStepsPage, problem && !TProbLinks.IsEmpty());
}

void TfrmSolver::PageControl1Change() {
    if (PageControl1->currentIndex() != kStepsPage) return;
    ReslSteps.Close();
    // Steps are closed first, so with no link the page is left empty instead of showing an earlier
    // resolution's steps.
    if (!TProbLinks.Active() || TProbLinks.IsEmpty()) return;
    TReslSteps.ParamByName(QStringLiteral("rcode")) =
        TProbLinks.FieldByName(QStringLiteral("rcode")).AsString().trimmed();
    ReslSteps.Open();
    ReslSteps.First();
}
