/*
 * Builds the dashboard settings window. The dashboards data set is prepared, wrapped in a data
 * source, bound to the code, description and statement edits, and driven by one record navigator.
 * The rows are opened only when the window is first shown.
 */
#include "client/dashboards/widgets/dashboardsettings.h"

#include "client/dashboards/dashboardrows.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navigatorsetup.h"

TfrmDashBoardSettings::TfrmDashBoardSettings(TLoginContext& context, TWindowHost* host,
                                             QWidget* parent)
    : TModuleWindow(context, host, parent), TDashboards(&context.Db()) {
    setupUi(this);
    PrepareDashboards(TDashboards);
    Dashboards.setObjectName(QStringLiteral("Dashboards"));
    Dashboards.SetDataSet(&TDashboards);
    BindFields(&Dashboards, {{EdCode, "code"}, {EdDescription, "descriptio"}, {MemSql, "sql"}});
    KeepUpperCase(EdCode);
    Configure(swDBNavigator, &Dashboards,
              RecordNavigator(QStringLiteral("DBBD"), EdCode, EdDescription));
    swDBNavigator->Loaded();
}

TfrmDashBoardSettings::~TfrmDashBoardSettings() { DeleteControls(); }

void TfrmDashBoardSettings::FirstShow() {
    // Opening is left to FirstShow, so building the window runs no query.
    Dashboards.Open();
    swDBNavigator->setFocus();
}
