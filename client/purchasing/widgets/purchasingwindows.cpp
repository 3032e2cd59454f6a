/*
 * Registers each purchasing window class under its class name with the given host. The two line
 * dialogs are registered as design-only forms. Their factories build the dialog with the host and
 * no navigator, around whichever data source the caller supplies.
 */
#include "client/purchasing/widgets/purchasingwindows.h"

#include "client/calls/callwindowhost.h"
#include "client/purchasing/widgets/budgets.h"
#include "client/purchasing/widgets/ccentres.h"
#include "client/purchasing/widgets/potoresr.h"
#include "client/purchasing/widgets/pritem.h"
#include "client/purchasing/widgets/purord.h"
#include "client/purchasing/widgets/purreq.h"
#include "client/purchasing/widgets/vendors.h"
#include "framework/forms/designonlyform.h"
#include "framework/forms/formregistry.h"

void RegisterPurchasingWindows(TCallWindowHost& host) {
    // The registered name is the class name as written, so the string and the template argument
    // must stay matched.
    RegisterWindowClass<TSPurchaseRequest>("TSPurchaseRequest", host);
    RegisterWindowClass<TSPurchaseOrders>("TSPurchaseOrders", host);
    RegisterWindowClass<TSVendors>("TSVendors", host);
    RegisterWindowClass<TfrmPOToResource>("TfrmPOToResource", host);
    RegisterWindowClass<TfrmBudgets>("TfrmBudgets", host);
    RegisterWindowClass<TfrmCostCentres>("TfrmCostCentres", host);
    RegisterDesignOnlyForm(
        "TfrmPRItem",
        [&host](QWidget* parent, TLoginContext& context, TDataSource* source) -> QWidget* {
            // host is captured by reference, so it must outlive every use of these factories.
            return new TfrmPRItem(context, &host, source, nullptr, parent);
        });
    RegisterDesignOnlyForm(
        "TfrmPOItem",
        [&host](QWidget* parent, TLoginContext& context, TDataSource* source) -> QWidget* {
            return new TfrmPOItem(context, &host, source, nullptr, parent);
        });
}
