#include "client/main/toolbarlayout.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

TToolbarSectionLayout Section(const char* caption, const QStringList& order,
                              const QStringList& shown = {}) {
    return {QString::fromUtf8(caption), order, shown};
}

// The buttons of `present` in the order the file gives, then those the file
// does not name in their present order.
QStringList Reordered(const QStringList& present, const QStringList& saved) {
    QStringList order;
    for (const QString& caption : saved)
        if (present.contains(caption) && !order.contains(caption)) order << caption;
    for (const QString& caption : present)
        if (!order.contains(caption)) order << caption;
    return order;
}

void ReadInt(const QSettings& ini, const QString& key, int& value) {
    bool ok = false;
    const int read = ini.value(key).toInt(&ok);
    if (ok) value = read;
}

void ReadBool(const QSettings& ini, const QString& key, bool& value) {
    const QString read = ini.value(key).toString();
    if (read == QLatin1String("true")) value = true;
    if (read == QLatin1String("false")) value = false;
}

}  // namespace

TToolbarLayout DeliveredToolbarLayout() {
    TToolbarLayout layout;
    layout.Sections = {
        Section("Call Centre",
                {"Calls", "New Call", "Query Builder", "BookMarks", "Standard Problems",
                 "Standard Resolutions"},
                {"Calls", "New Call", "BookMarks"}),
        Section("Change Management", {"Change Management Projects", "Change Management Items"},
                {"Change Management Projects"}),
        Section("Resources",
                {"Resource Types", "Resources", "Assign Resources", "Purchase Requests",
                 "Purchase Orders"},
                {"Resources"}),
        Section("Databases", {"Clients", "Vendors", "SLA"}),
        Section("Calls Reference", {"Call Types", "Action Types", "Severity Types"}),
        Section("Support Personnel",
                {"Support Groups", "Support Personnel", "Personnel Availability"}),
        Section("Change Management Reference",
                {"Change Management Major/Minor Project Types", "Change Management Priority Types",
                 "Change Management Status Types", "Change Management Action Types"}),
        Section("Queries", {}),
        Section("Reporting", {"DataWarehouse", "LiveStats", "Reports"},
                {"DataWarehouse", "LiveStats", "Reports"}),
        Section("Admin", {"Reports Maintenance", "System Options", "Auditing", "Screen Designer",
                          "Escalation Agent Conditions", "Escalation Agent Actions",
                          "Email Systems", "System Shutdown"}),
        Section("Misc", {"Setup Toolbar", "About", "Exit", "Change Password", "TaskViewer"},
                {"Exit"}),
        Section("Window", {"Tile", "Arrange icons", "Cascade"}),
    };
    return layout;
}

QString ToolbarLayoutFile(const QString& directory, const QString& userCode) {
    const QString code = userCode.trimmed();
    if (code.isEmpty() || code.contains(QLatin1Char('/')) || code.contains(QLatin1Char('\\')) ||
        code.contains(QLatin1String("..")))
        return QString();
    return QDir(directory).filePath(code + QStringLiteral(".INI"));
}

bool SaveToolbarLayout(const QString& directory, const QString& userCode,
                       const TToolbarLayout& layout) {
    const QString file = ToolbarLayoutFile(directory, userCode);
    if (file.isEmpty()) return false;
    QSettings ini(file, QSettings::IniFormat);
    ini.clear();
    ini.setValue(QStringLiteral("Toolbar/Visible"), layout.Visible);
    ini.setValue(QStringLiteral("Toolbar/Area"), layout.Area);
    ini.setValue(QStringLiteral("Toolbar/Left"), layout.Left);
    ini.setValue(QStringLiteral("Toolbar/Top"), layout.Top);
    ini.beginWriteArray(QStringLiteral("Sections"), int(layout.Sections.size()));
    for (int i = 0; i < layout.Sections.size(); ++i) {
        ini.setArrayIndex(i);
        ini.setValue(QStringLiteral("Caption"), layout.Sections[i].Caption);
        ini.setValue(QStringLiteral("Order"), layout.Sections[i].Order);
        ini.setValue(QStringLiteral("Shown"), layout.Sections[i].Shown);
    }
    ini.endArray();
    ini.sync();
    return ini.status() == QSettings::NoError;
}

bool LoadToolbarLayout(const QString& directory, const QString& userCode, TToolbarLayout& layout) {
    const QString file = ToolbarLayoutFile(directory, userCode);
    if (file.isEmpty() || !QFileInfo(file).isFile()) return false;
    QSettings ini(file, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError || !ini.contains(QStringLiteral("Toolbar/Visible")))
        return false;
    ReadBool(ini, QStringLiteral("Toolbar/Visible"), layout.Visible);
    ReadInt(ini, QStringLiteral("Toolbar/Area"), layout.Area);
    ReadInt(ini, QStringLiteral("Toolbar/Left"), layout.Left);
    ReadInt(ini, QStringLiteral("Toolbar/Top"), layout.Top);
    const int count = ini.beginReadArray(QStringLiteral("Sections"));
    for (int i = 0; i < count; ++i) {
        ini.setArrayIndex(i);
        const QString caption = ini.value(QStringLiteral("Caption")).toString();
        for (TToolbarSectionLayout& section : layout.Sections) {
            if (section.Caption != caption) continue;
            if (ini.contains(QStringLiteral("Order")))
                section.Order =
                    Reordered(section.Order, ini.value(QStringLiteral("Order")).toStringList());
            if (!ini.contains(QStringLiteral("Shown"))) continue;
            QStringList shown;
            for (const QString& button : ini.value(QStringLiteral("Shown")).toStringList())
                if (section.Order.contains(button) && !shown.contains(button)) shown << button;
            section.Shown = shown;
        }
    }
    ini.endArray();
    return true;
}
