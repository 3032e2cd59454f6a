/*
 * Builds the delivered bar and writes and reads a user's layout as an INI file through QSettings.
 * The file holds a Toolbar group with visibility, area and position, and a Sections array with
 * each section's caption, order and shown list. Loading lays the file over a layout already filled
 * with the delivered sections and matches sections by caption. Sections and buttons that no longer
 * exist are therefore ignored, and new ones keep their defaults.
 */
#include "client/main/toolbarlayout.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

namespace {

TToolbarSectionLayout Section(const char* caption, const QStringList& order,
                              const QStringList& shown = {}) {
    return {QString::fromUtf8(caption), order, shown};
}

// The buttons of `present` in the order the file gives, then those the file
// does not name in their present order.
QStringList Reordered(const QStringList& present, const QStringList& saved) {
    // Example: present {A,B,C} and saved {C,X,A,C} give C and A (X is absent, the second C is
    // skipped), then B, so the result is {C,A,B}.
    QStringList order;
    for (const QString& caption : saved)
        if (present.contains(caption) && !order.contains(caption)) order << caption;
    for (const QString& caption : present)
        if (!order.contains(caption)) order << caption;
    return order;
}

void ReadInt(const QSettings& ini, const QString& key, int& value) {
    bool ok = false;
    // A missing or non-numeric value fails toInt, so the field keeps what it had.
    const int read = ini.value(key).toInt(&ok);
    if (ok) value = read;
}

void ReadBool(const QSettings& ini, const QString& key, bool& value) {
    const QString read = ini.value(key).toString();
    // Only the exact words "true" and "false" count; any other text leaves the value as it was.
    if (read == QLatin1String("true")) value = true;
    if (read == QLatin1String("false")) value = false;
}

// Reads one section of the array entry `ini` stands at over `section`. A
// button the saved order does not name (one the user could not see when
// saving, or one added since) keeps its present state: the file holds the
// user's own choices only.
void ReadSection(const QSettings& ini, TToolbarSectionLayout& section) {
    const bool hasOrder = ini.contains(QStringLiteral("Order"));
    const QStringList savedOrder = ini.value(QStringLiteral("Order")).toStringList();
    // A copy of the shown list taken before any change; it decides the buttons the saved order
    // leaves out.
    const QStringList present = section.Shown;
    if (hasOrder) section.Order = Reordered(section.Order, savedOrder);
    if (!ini.contains(QStringLiteral("Shown"))) return;
    const QStringList savedShown = ini.value(QStringLiteral("Shown")).toStringList();
    QStringList shown;
    for (const QString& button : section.Order) {
        // Without a saved order, every button is judged by the saved shown list; with one, only
        // the buttons it names are. Example: order {A,B}, saved order {A}, saved shown {} and
        // present shown {B} leave A hidden and B still shown.
        const bool chosen = !hasOrder || savedOrder.contains(button);
        if (chosen ? savedShown.contains(button) : present.contains(button)) shown << button;
    }
    section.Shown = shown;
}

}  // namespace

TToolbarLayout DeliveredToolbarLayout() {
    TToolbarLayout layout;
    // Each section lists its full order, and its shown list keeps that order; a section given no
    // third argument starts with no buttons shown.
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
    // Any ".." is refused, even inside a code such as "a..b".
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
    // Clearing first drops the keys of sections no longer in the layout, so the file holds only
    // what this call writes.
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
    // Syncing writes to disk now, so status reports a write failure before returning.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

bool LoadToolbarLayout(const QString& directory, const QString& userCode, TToolbarLayout& layout) {
    const QString file = ToolbarLayoutFile(directory, userCode);
    if (file.isEmpty() || !QFileInfo(file).isFile()) return false;
    QSettings ini(file, QSettings::IniFormat);
    // A file without Toolbar/Visible counts as no saved layout and leaves `layout` untouched.
    if (ini.status() != QSettings::NoError || !ini.contains(QStringLiteral("Toolbar/Visible")))
        return false;
    ReadBool(ini, QStringLiteral("Toolbar/Visible"), layout.Visible);
    ReadInt(ini, QStringLiteral("Toolbar/Area"), layout.Area);
    ReadInt(ini, QStringLiteral("Toolbar/Left"), layout.Left);
    ReadInt(ini, QStringLiteral("Toolbar/Top"), layout.Top);
    // The sections the file holds, whatever count it claims.
    ini.beginGroup(QStringLiteral("Sections"));
    // QSettings keeps an array as groups "1", "2", … plus a size key. Only the groups that exist
    // and lie within the claimed size are read. Example: size 3 with groups 1, 3 and 7 reads 1 and
    // 3.
    const int claimed = ini.value(QStringLiteral("size")).toInt();
    QList<int> held;
    for (const QString& group : ini.childGroups()) {
        bool ok = false;
        const int n = group.toInt(&ok);
        if (ok && n >= 1 && n <= claimed) held << n;
    }
    // Sorted as numbers, so section 10 is read after section 2.
    std::sort(held.begin(), held.end());
    ini.endGroup();
    ini.beginReadArray(QStringLiteral("Sections"));
    for (const int n : held) {
        // Array indexes start at 0, while the group names start at 1.
        ini.setArrayIndex(n - 1);
        const QString caption = ini.value(QStringLiteral("Caption")).toString();
        for (TToolbarSectionLayout& section : layout.Sections)
            if (section.Caption == caption) ReadSection(ini, section);
    }
    ini.endArray();
    return true;
}
