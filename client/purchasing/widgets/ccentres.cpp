/*
 * Builds the "Cost Centres" window. A data set prepared for cost centres feeds a data source, and
 * the shared code-register setup binds that source to the code and description editors, the grid
 * and the navigator. The rows are read when the window is first shown.
 */
#include "client/purchasing/widgets/ccentres.h"

#include "client/purchasing/purchaserows.h"
#include "client/purchasing/widgets/coderegister.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/swdbnavigator.h"

TfrmCostCentres::TfrmCostCentres(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent), TCostCentres(&context.Db()) {
    setupUi(this);
    PrepareCostCentres(TCostCentres);
    CostCentres.setObjectName(QStringLiteral("CostCentres"));
    // The source is given its data set before SetUpCodeRegister binds the controls and the grid to
    // it.
    CostCentres.SetDataSet(&TCostCentres);
    SetUpCodeRegister({"DBCC", "ccdesc", swDBNavigator, dxDBGrid1, EdCode, EdDescription},
                      &CostCentres);
}

TfrmCostCentres::~TfrmCostCentres() { DeleteControls(); }

void TfrmCostCentres::FirstShow() {
    // Opening happens on the first show rather than in the constructor, so the query runs only
    // once the window is displayed.
    CostCentres.Open();
    swDBNavigator->setFocus();
}
