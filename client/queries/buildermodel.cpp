/*
 * Holds the query builder's column lists as plain data. Each part, base or detail, keeps its
 * columns and sort. The methods enforce that no alias appears twice and that a non-empty part
 * keeps at least one visible column. Methods that can refuse return a message for the user, or an
 * empty string when the change was made.
 */
#include "client/queries/buildermodel.h"

#include <algorithm>

#include "client/queries/querydictionary.h"

const QString kFieldAlreadyInQuery = QStringLiteral("Field already exists in query");
const QString kOneColumnMustShow = QStringLiteral("There must be at least one column visible");
const QString kTableChangeQuestion =
    QStringLiteral("Changing the table will delete existing query columns - continue?");

namespace {

const QString kYes = QStringLiteral("YES");
const QString kNo = QStringLiteral("NO");

}  // namespace

QString TBuilderPart::AddColumn(const TQueryEntry& entry) {
    const QString alias = entry.field_alas.trimmed();
    // Aliases are compared trimmed, so "NAME " and "NAME" count as the same field.
    for (const TBuilderColumn& c : std::as_const(columns))
        if (c.alias.trimmed() == alias) return kFieldAlreadyInQuery;
    columns << TBuilderColumn{entry.field_alas, QString(), kYes, entry.code};
    return QString();
}

void TBuilderPart::RemoveColumn(int index) {
    if (index < 0 || index >= columns.size()) return;
    columns.removeAt(index);
    // After a removal, if no column is visible, the first column is made visible again.
    const bool shows = std::any_of(columns.begin(), columns.end(),
                                   [](const TBuilderColumn& c) { return c.visible == kYes; });
    if (!shows && !columns.isEmpty()) columns.first().visible = kYes;
}

QString TBuilderPart::ToggleVisible(int index) {
    // Out-of-range indexes and columns without an alias are ignored without a message.
    if (index < 0 || index >= columns.size() || columns[index].alias.trimmed().isEmpty())
        return QString();
    TBuilderColumn& column = columns[index];
    if (column.visible != kYes) {
        column.visible = kYes;
        return QString();
    }
    // Hiding is allowed only while some other column is visible; hiding the last visible one
    // returns kOneColumnMustShow.
    for (int i = 0; i < columns.size(); ++i)
        if (i != index && columns[i].visible == kYes) {
            column.visible = kNo;
            return QString();
        }
    return kOneColumnMustShow;
}

void TBuilderPart::Clear() {
    columns.clear();
    sort.Clear();
}

// A new table clears the detail choice and the columns and sorts of both parts.
void TBuilderModel::ChangeTable(const QString& description) {
    table = description;
    detailTable.clear();
    base.Clear();
    detail.Clear();
}

void TBuilderModel::SetDetail(bool on, const QString& childTable) {
    detailTable = on ? childTable.trimmed() : QString();
}

void TBuilderModel::ChooseChildTable(const QString& childTable) {
    // Detail columns survive only when the same child table, compared trimmed, is chosen again.
    if (childTable.trimmed() != detailTable) detail.Clear();
    detailTable = childTable.trimmed();
}
