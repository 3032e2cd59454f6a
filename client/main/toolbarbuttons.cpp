#include "client/main/toolbarbuttons.h"

namespace {

struct TButtonCommand {
    const char* Caption;
    const char* Command;
    const char* Hint;  // nullptr: the caption
};

const TButtonCommand kButtons[] = {
    {"Calls", "miCallCentre", nullptr},
    {"New Call", "miNewCall", nullptr},
    {"Query Builder", "miQueryBuilder", nullptr},
    {"BookMarks", "miBookMarks", nullptr},
    {"Standard Problems", "miStandardProblems", nullptr},
    {"Standard Resolutions", "miStandardResolutions", nullptr},
    {"Change Management Projects", "miChangeManagementProjects", nullptr},
    {"Change Management Items", "miChangeManagementItems", nullptr},
    {"Resource Types", "miResourceTypes", nullptr},
    {"Resources", "miResources", nullptr},
    {"Assign Resources", "miAssignResources", nullptr},
    {"Purchase Requests", "miPurchaseRequests", nullptr},
    {"Purchase Orders", "miPurchaseOrders", nullptr},
    {"Clients", "miClients", nullptr},
    {"Vendors", "miVendors", nullptr},
    {"SLA", "miSLA", nullptr},
    {"Call Types", "miCallTypes", nullptr},
    {"Action Types", "miActionTypes", nullptr},
    {"Severity Types", "miSeverityTypes", nullptr},
    {"Support Groups", "miSupportGroups", nullptr},
    {"Support Personnel", "miSupportPersonnel", nullptr},
    {"Personnel Availability", "miSupportPersonnelAvailability", nullptr},
    {"Change Management Major/Minor Project Types", "miCMMajorMinorTypes", nullptr},
    {"Change Management Priority Types", "miCMPriorityTypes", nullptr},
    {"Change Management Status Types", "miCMStatusTypes", nullptr},
    {"Change Management Action Types", "miCMActionTypes", nullptr},
    {"DataWarehouse", "miDatawarehouse", nullptr},
    {"LiveStats", "miDashboard", nullptr},
    {"Reports", "miReports", nullptr},
    {"Reports Maintenance", "miReportsMaintenance", nullptr},
    {"System Options", "miOptions", nullptr},
    {"Auditing", "", nullptr},
    {"Screen Designer", "", nullptr},
    {"Escalation Agent Conditions", "miEscalationConditions", nullptr},
    {"Escalation Agent Actions", "miEscalationActions", nullptr},
    {"Email Systems", "miDefineEmailSystems", nullptr},
    {"System Shutdown", "miSystemShutdown", nullptr},
    {"Setup Toolbar", "", nullptr},
    {"About", "miAbout", nullptr},
    {"Exit", "miExit", nullptr},
    {"Change Password", "miChangePassword", nullptr},
    {"TaskViewer", "", "View your outstanding tasks"},
    {"Tile", "miTile", nullptr},
    {"Arrange icons", "miArrangeIcons", nullptr},
    {"Cascade", "miCascade", nullptr},
};

const TButtonCommand* Find(const QString& caption) {
    for (const TButtonCommand& b : kButtons)
        if (caption == QLatin1String(b.Caption)) return &b;
    return nullptr;
}

}  // namespace

QString ToolbarButtonCommand(const QString& caption) {
    const TButtonCommand* b = Find(caption);
    return b ? QString::fromLatin1(b->Command) : QString();
}

QString ToolbarButtonHint(const QString& caption) {
    const TButtonCommand* b = Find(caption);
    return b && b->Hint ? QString::fromLatin1(b->Hint) : caption;
}

QList<TToolbarDropDownItem> SetupToolbarDropDown() {
    return {{QStringLiteral("Setup Toolbar"), QString()},
            {QStringLiteral("Save Current Toolbar Layout"), QStringLiteral("miSaveToolbarLayout")}};
}
