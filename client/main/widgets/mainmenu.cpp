#include "client/main/widgets/mainmenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace {

struct Item {
    const char* caption;  // "-" for a separator, a trailing ">" opens a submenu
    const char* name;
    const char* form;  // module window opened by name, or ""
    int level;         // 0 = menu, 1 = item, 2 = item of a submenu, ...
};

// Captions exactly as the users know them; "&" marks the access key.
const Item kMenu[] = {
    {"&Call Centre", "miCallCentreMenu", "", 0},
    {"&Call Centre", "miCallCentre", "CallEntry", 1},
    {"&New Call", "miNewCall", "CallEntry", 1},
    {"&Query Builder", "miQueryBuilder", "QueryBuilder", 1},
    {"&Knowledgebase>", "miKnowledgebase", "", 1},
    {"Standard Problems", "miStandardProblems", "frmStdProblems", 2},
    {"Standard Resolutions/Procedures", "miStandardResolutions", "frmStdResolutions", 2},
    {"&BookMarks", "miBookMarks", "frmListBookMarks", 1},
    {"Book&Mark Call", "miBookMarkCall", "", 1},
    {"-", "", "", 1},
    {"E&xit", "miExit", "", 1},
    {"Change &Management", "miChangeManagementMenu", "", 0},
    {"&Change Management Projects", "miChangeManagementProjects", "frmChangeManagement", 1},
    {"C&hange Management Items", "miChangeManagementItems", "frmChangeManagementItems", 1},
    {"&Open New Change Management Project from Call", "cmPromoteCall", "", 1},
    {"&Link Call To Existing Change Management Project", "cmLinkCall", "", 1},
    {"&Resources", "miResourcesMenu", "", 0},
    {"Resource Types", "miResourceTypes", "TResTypes", 1},
    {"Resources", "miResources", "SResources", 1},
    {"Assign Resources", "miAssignResources", "sresasgn", 1},
    {"Purchase Requests", "miPurchaseRequests", "SPurchaseRequest", 1},
    {"Purchase Orders", "miPurchaseOrders", "SPurchaseOrders", 1},
    {"Generate Resource Data from Purchase Orders", "miGenerateResourceData", "frmPOToResource", 1},
    {"&Databases", "miDatabasesMenu", "", 0},
    {"Clients", "miClients", "MaintClient", 1},
    {"Support Personnel>", "miSupportPersonnelMenu", "", 1},
    {"Support Groups", "miSupportGroups", "SUserGroups", 2},
    {"Support Personnel", "miSupportPersonnel", "Users", 2},
    {"Support Personnel Availability", "miSupportPersonnelAvailability", "SHolidays", 2},
    {"Calls Reference>", "miCallsReference", "", 1},
    {"Call Types", "miCallTypes", "SProbType", 2},
    {"Action Types", "miActionTypes", "SActionTypeMaint", 2},
    {"Severity Types", "miSeverityTypes", "MaintSevType", 2},
    {"Change Management>", "miChangeManagementReference", "", 1},
    {"Major/Minor Project Types", "miCMMajorMinorTypes", "CMMajMinType", 2},
    {"Priority Types", "miCMPriorityTypes", "CMPriorityType", 2},
    {"Status Types", "miCMStatusTypes", "CMStatusType", 2},
    {"Action Types", "miCMActionTypes", "CMActionType", 2},
    {"Vendors", "miVendors", "SVendors", 1},
    {"Manufacturers", "miManufacturers", "frmManufacturers", 1},
    {"SLA", "miSLA", "SSLA", 1},
    {"Budgets", "miBudgets", "FRMBUDGETS", 1},
    {"Cost Centres", "miCostCentres", "FRMCOSTCENTRES", 1},
    {"&Queries", "miQueries", "", 0},
    {"Re&porting", "miReportingMenu", "", 0},
    {"Reports", "miReports", "SReports", 1},
    {"Datawarehouse!", "miDatawarehouse", "", 1},
    {"Dashboard", "miDashboard", "", 1},
    {"&Admin", "miAdminMenu", "", 0},
    {"Reports Maintenance", "miReportsMaintenance", "smaintreps", 1},
    {"Dashboard Settings", "miDashboardSettings", "frmDashBoardSettings", 1},
    {"Options", "miOptions", "soptions", 1},
    {"Auditing>", "miAuditing", "", 1},
    {"Auditing Options", "miAuditingOptions", "frmAuditOpts", 2},
    {"View Audit Log", "miViewAuditLog", "frmAuditView", 2},
    {"Form Designer", "miFormDesigner", "", 1},
    {"A&gents>", "miAgents", "", 1},
    {"Escalation Agent>", "miEscalationAgent", "", 2},
    {"Conditions", "miEscalationConditions", "SConditions", 3},
    {"Actions", "miEscalationActions", "SActs", 3},
    {"Notification Agent>", "miNotificationAgent", "", 2},
    {"Define Email Systems", "miDefineEmailSystems", "SEmail", 3},
    {"View Message Queue", "miViewMessageQueue", "frmMessageView", 3},
    {"System Shutdown", "miSystemShutdown", "SystemShutdown", 1},
    {"You!", "miYouMenu", "", 0},
    {"Toolbar>", "miToolbarMenu", "", 1},
    {"Hide Toolbar", "miToolbarToggle", "", 2},
    {"Setup Toolbar", "miSetupToolbar", "", 2},
    {"Save Current Toolbar Layout", "miSaveToolbarLayout", "", 2},
    {"Taskbar>", "miTaskbarMenu", "", 1},
    {"Hide Taskbar", "miTaskbarToggle", "", 2},
    {"Refresh Taskbar", "miRefreshTaskbar", "", 2},
    {"Toggle Availability", "miAcceptToggle", "", 1},
    {"Show Tips at Startup", "miShowTips", "", 1},
    {"Change Password", "miChangePassword", "frmChangePassword", 1},
    {"&Edit", "miEditMenu", "", 0},
    {"Cu&t", "miCut", "", 1},
    {"&Copy", "miCopy", "", 1},
    {"&Paste", "miPaste", "", 1},
    {"&Window", "miWindowMenu", "", 0},
    {"&Cascade", "miCascade", "", 1},
    {"&Tile", "miTile", "", 1},
    {"&Arrange Icons", "miArrangeIcons", "", 1},
    {"&Minimize All", "miMinimizeAll", "", 1},
    {"&Help", "miHelpMenu", "", 0},
    {"Contents", "miHelpContents", "", 1},
    {"&About", "miAbout", "", 1},
};

}  // namespace

void BuildMainMenu(QMenuBar* bar, QWidget* owner) {
    QMenu* levels[8] = {nullptr};
    for (const Item& item : kMenu) {
        QString caption = QString::fromUtf8(item.caption);
        const QString name = QString::fromUtf8(item.name);
        if (item.level == 0) {
            levels[0] = bar->addMenu(caption);
            levels[0]->setObjectName(name);
            levels[0]->menuAction()->setObjectName(name);
            continue;
        }
        QMenu* parent = levels[item.level - 1];
        if (!parent) continue;
        if (caption == QLatin1String("-")) {
            parent->addSeparator();
            continue;
        }
        if (caption.endsWith(QLatin1Char('>'))) {
            caption.chop(1);
            QMenu* sub = parent->addMenu(caption);
            sub->setObjectName(name);
            sub->menuAction()->setObjectName(name);
            levels[item.level] = sub;
            continue;
        }
        QAction* a = parent->addAction(caption);
        a->setObjectName(name);
        if (item.form[0]) a->setProperty("form", QString::fromUtf8(item.form));
    }
}

QAction* FindMenuItem(QWidget* owner, const QString& name) {
    for (QAction* a : owner->findChildren<QAction*>())
        if (a->objectName() == name) return a;
    return nullptr;
}

void SetItemsText(QWidget* owner, std::initializer_list<const char*> names, const QString& text) {
    for (const char* name : names)
        if (QAction* a = FindMenuItem(owner, QString::fromLatin1(name))) a->setText(text);
}

void SetItemsVisible(QWidget* owner, std::initializer_list<const char*> names, bool visible) {
    for (const char* name : names)
        if (QAction* a = FindMenuItem(owner, QString::fromLatin1(name))) a->setVisible(visible);
}
