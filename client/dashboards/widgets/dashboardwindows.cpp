#include "client/dashboards/widgets/dashboardwindows.h"

#include "client/dashboards/widgets/dashboardsettings.h"
#include "client/dashboards/widgets/dataware.h"
#include "client/dashboards/widgets/livestats.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/windowhost.h"

void RegisterDashboardWindows(TWindowHost& host, std::function<TDataAreaPlace()> place) {
    RegisterFormClass(QStringLiteral("TLivestats"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TLivestats(context, &host, parent);
                      });
    RegisterFormClass(QStringLiteral("TfrmDashBoardSettings"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TfrmDashBoardSettings(context, &host, parent);
                      });
    RegisterFormClass(QStringLiteral("TDataware"),
                      [&host, place](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TDataware(context, &host, place(), parent);
                      });
}
