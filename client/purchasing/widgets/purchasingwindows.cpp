#include "client/purchasing/widgets/purchasingwindows.h"

#include "client/calls/callwindowhost.h"
#include "client/purchasing/widgets/budgets.h"
#include "client/purchasing/widgets/ccentres.h"
#include "client/purchasing/widgets/potoresr.h"
#include "client/purchasing/widgets/purord.h"
#include "client/purchasing/widgets/purreq.h"
#include "client/purchasing/widgets/vendors.h"
#include "framework/forms/formregistry.h"

namespace {

template <class T>
void Register(const char* name, TCallWindowHost& host) {
    RegisterFormClass(QString::fromLatin1(name),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new T(context, &host, parent);
                      });
}

}  // namespace

void RegisterPurchasingWindows(TCallWindowHost& host) {
    Register<TSPurchaseRequest>("TSPurchaseRequest", host);
    Register<TSPurchaseOrders>("TSPurchaseOrders", host);
    Register<TSVendors>("TSVendors", host);
    Register<TfrmPOToResource>("TfrmPOToResource", host);
    Register<TfrmBudgets>("TfrmBudgets", host);
    Register<TfrmCostCentres>("TfrmCostCentres", host);
}
