/*
 * Registers the live statistics and dashboard settings windows with the window host, and registers
 * the OLAP window by class name through a factory.
 */
#include "client/dashboards/widgets/dashboardwindows.h"

#include "client/dashboards/widgets/dashboardsettings.h"
#include "client/dashboards/widgets/dataware.h"
#include "client/dashboards/widgets/livestats.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/windowhost.h"

void RegisterDashboardWindows(TWindowHost& host, std::function<TDataAreaPlace()> place) {
    RegisterWindowClass<TLivestats>("TLivestats", host);
    RegisterWindowClass<TfrmDashBoardSettings>("TfrmDashBoardSettings", host);
    // The factory captures host by reference, so host must outlive every later creation. It calls
    // place at each creation, so each OLAP window gets the data area current at that moment.
    RegisterFormClass(QStringLiteral("TDataware"),
                      [&host, place](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TDataware(context, &host, place(), parent);
                      });
}
