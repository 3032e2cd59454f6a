/*
 * Builds the Budgets window. The TBudgets dataset is prepared by PrepareBudgets, bound to the
 * Budgets source, and wired through the shared code register setup to the navigator, grid and code
 * and description edits. The data is opened only when the window is first shown.
 */
#include "client/purchasing/widgets/budgets.h"

#include "client/purchasing/purchaserows.h"
#include "client/purchasing/widgets/coderegister.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/swdbnavigator.h"

TfrmBudgets::TfrmBudgets(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent), TBudgets(&context.Db()) {
    setupUi(this);
    PrepareBudgets(TBudgets);
    Budgets.setObjectName(QStringLiteral("Budgets"));
    Budgets.SetDataSet(&TBudgets);
    SetUpCodeRegister({"DBBD", "budgetdesc", swDBNavigator, dxDBGrid1, EdCode, EdDescription},
                      &Budgets);
}

TfrmBudgets::~TfrmBudgets() { DeleteControls(); }

void TfrmBudgets::FirstShow() {
    Budgets.Open();
    swDBNavigator->setFocus();
}
