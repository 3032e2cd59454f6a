/*
 * Registers factories that create the reports window and the reports maintenance window by class
 * name. Each factory keeps `host` by reference, so the host must outlive the registrations, while
 * each keeps its own copy of dataAreaFolder.
 */
#include "client/reports/widgets/reportwindows.h"

#include "client/reports/widgets/maintreps.h"
#include "client/reports/widgets/reports.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/windowhost.h"

void RegisterReportWindows(TWindowHost& host, std::function<QString()> dataAreaFolder) {
    RegisterFormClass(QStringLiteral("TSReports"),
                      [&host, dataAreaFolder](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TSReports(context, &host, dataAreaFolder, parent);
                      });
    RegisterFormClass(QStringLiteral("TSMaintReps"),
                      [&host, dataAreaFolder](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TSMaintReps(context, &host, dataAreaFolder, parent);
                      });
}
