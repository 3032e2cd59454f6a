/*
 * Maps a tool-bar button's caption to its menu command, hint and icon name through one fixed
 * table. Each lookup is a linear search by exact caption. A caption the table does not hold, such
 * as a saved query's button, gets no command, its own caption as hint and a generic document icon.
 * The Setup Toolbar drop-down is a separate fixed list.
 */
#include "client/main/toolbarbuttons.h"

namespace {

// Command names a menu item; an empty string marks a button with no command of its own.
struct TButtonCommand {
    const char* Caption;
    const char* Command;
    const char* Hint;  // nullptr: the caption
    const char* Icon;  // its picture's freedesktop.org name
};

// Captions here must match the delivered layout's captions character for character, because Find
// compares them exactly. A caption listed twice would only ever find its first entry.
const TButtonCommand kButtons[] = {
    {"Calls", "miCallCentre", nullptr, "x-office-address-book"},
    {"New Call", "miNewCall", nullptr, "document-new"},
    {"Query Builder", "miQueryBuilder", nullptr, "system-search"},
    {"BookMarks", "miBookMarks", nullptr, "bookmark-new"},
    {"Standard Problems", "miStandardProblems", nullptr, "dialog-warning"},
    {"Standard Resolutions", "miStandardResolutions", nullptr, "dialog-information"},
    {"Change Management Projects", "miChangeManagementProjects", nullptr, "x-office-presentation"},
    {"Change Management Items", "miChangeManagementItems", nullptr, "text-x-generic"},
    {"Resource Types", "miResourceTypes", nullptr, "drive-harddisk"},
    {"Resources", "miResources", nullptr, "computer"},
    {"Assign Resources", "miAssignResources", nullptr, "network-workgroup"},
    {"Purchase Requests", "miPurchaseRequests", nullptr, "mail-message-new"},
    {"Purchase Orders", "miPurchaseOrders", nullptr, "x-office-spreadsheet"},
    {"Clients", "miClients", nullptr, "system-users"},
    {"Vendors", "miVendors", nullptr, "network-server"},
    {"SLA", "miSLA", nullptr, "x-office-calendar"},
    {"Call Types", "miCallTypes", nullptr, "format-justify-fill"},
    {"Action Types", "miActionTypes", nullptr, "format-indent-more"},
    {"Severity Types", "miSeverityTypes", nullptr, "dialog-error"},
    {"Support Groups", "miSupportGroups", nullptr, "internet-group-chat"},
    {"Support Personnel", "miSupportPersonnel", nullptr, "contact-new"},
    {"Personnel Availability", "miSupportPersonnelAvailability", nullptr, "appointment-new"},
    {"Change Management Major/Minor Project Types", "miCMMajorMinorTypes", nullptr,
     "format-justify-left"},
    {"Change Management Priority Types", "miCMPriorityTypes", nullptr, "go-top"},
    {"Change Management Status Types", "miCMStatusTypes", nullptr, "view-refresh"},
    {"Change Management Action Types", "miCMActionTypes", nullptr, "format-indent-less"},
    {"DataWarehouse", "miDatawarehouse", nullptr, "x-office-drawing"},
    {"LiveStats", "miDashboard", nullptr, "utilities-system-monitor"},
    {"Reports", "miReports", nullptr, "document-print-preview"},
    {"Reports Maintenance", "miReportsMaintenance", nullptr, "document-properties"},
    {"System Options", "miOptions", nullptr, "preferences-system"},
    {"Auditing", "", nullptr, "edit-find-replace"},
    {"Screen Designer", "", nullptr, "preferences-desktop-theme"},
    {"Escalation Agent Conditions", "miEscalationConditions", nullptr, "edit-select-all"},
    {"Escalation Agent Actions", "miEscalationActions", nullptr, "media-playback-start"},
    {"Email Systems", "miDefineEmailSystems", nullptr, "internet-mail"},
    {"System Shutdown", "miSystemShutdown", nullptr, "system-shutdown"},
    {"Setup Toolbar", "", nullptr, "preferences-desktop"},
    {"About", "miAbout", nullptr, "help-browser"},
    {"Exit", "miExit", nullptr, "system-log-out"},
    {"Change Password", "miChangePassword", nullptr, "system-lock-screen"},
    {"TaskViewer", "", "View your outstanding tasks", "office-calendar"},
    {"Tile", "miTile", nullptr, "window-new"},
    {"Arrange icons", "miArrangeIcons", nullptr, "view-fullscreen"},
    {"Cascade", "miCascade", nullptr, "go-bottom"},
};

// Exact, case-sensitive comparison against each Latin-1 literal; the pointer returned points into
// the static table and so stays valid for the program's life.
const TButtonCommand* Find(const QString& caption) {
    for (const TButtonCommand& b : kButtons)
        if (caption == QLatin1String(b.Caption)) return &b;
    return nullptr;
}

}  // namespace

QString ToolbarButtonCommand(const QString& caption) {
    const TButtonCommand* b = Find(caption);
    // An unknown caption and a known button with an empty Command both give an empty string.
    return b ? QString::fromLatin1(b->Command) : QString();
}

QString ToolbarButtonHint(const QString& caption) {
    const TButtonCommand* b = Find(caption);
    // Only TaskViewer has a hint of its own; every other known button, and any unknown caption,
    // gets the caption back.
    return b && b->Hint ? QString::fromLatin1(b->Hint) : caption;
}

QString ToolbarButtonIconName(const QString& caption) {
    const TButtonCommand* b = Find(caption);
    // This fallback is how a saved query's button, whose caption is not in the table, gets a
    // document picture.
    return b ? QString::fromLatin1(b->Icon) : QStringLiteral("x-office-document");
}

QList<TToolbarDropDownItem> SetupToolbarDropDown() {
    // The first item carries an empty command and so runs nothing; only the second runs a menu
    // item.
    return {{QStringLiteral("Setup Toolbar"), QString()},
            {QStringLiteral("Save Current Toolbar Layout"), QStringLiteral("miSaveToolbarLayout")}};
}
