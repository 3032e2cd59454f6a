/*
 * Builds the department picker. Each department becomes one entry, keyed by its code and showing
 * its code and name in two columns.
 */
#include "client/reference/widgets/cligroup.h"

namespace {
QList<TPickEntry> Entries(const QList<TDepartmentEntry>& departments) {
    QList<TPickEntry> entries;
    // Entries keep the order of the department list given.
    for (const auto& d : departments) entries.append({d.Code, {d.Code, d.Name}});
    return entries;
}
}  // namespace

TClientGrpPopup::TClientGrpPopup(const QList<TDepartmentEntry>& departments, QWidget* parent)
    : TPickPopup(QStringLiteral("Select a Department to move the contact to"),
                 {QStringLiteral("Code"), QStringLiteral("Department Name")}, Entries(departments),
                 parent) {
    setObjectName(QStringLiteral("ClientGrpPopup"));
}
