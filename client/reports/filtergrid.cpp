/*
 * Keeps the grid's rows while they are edited and never lets the list become empty. The
 * constructor seeds one blank row, AddField fills a blank last row before it appends, and Remove
 * blanks the only row instead of dropping it.
 */
#include "client/reports/filtergrid.h"

namespace {

TFilterDefinitionRow EmptyRow() {
    return {QString(), QStringLiteral("Single Value"), QStringLiteral("IS")};
}

}  // namespace

TFilterGrid::TFilterGrid(const QList<TFilterDefinitionRow>& rows) : rows_(rows) {
    if (rows_.isEmpty()) rows_ << EmptyRow();
}

void TFilterGrid::AddField(const QString& alias) {
    // Duplicates are matched by trimmed alias.
    for (const TFilterDefinitionRow& r : rows_)
        if (r.Field.trimmed() == alias.trimmed())
            throw EFilterGrid(QStringLiteral("Field already exists in query"));
    TFilterDefinitionRow row = EmptyRow();
    row.Field = alias;
    if (rows_.last().Field.trimmed().isEmpty())
        rows_.last() = row;
    else
        rows_ << row;
}

void TFilterGrid::Remove(int row) {
    if (row < 0 || row >= rows_.size()) return;
    if (rows_.size() == 1)
        rows_[0].Field.clear();
    else
        rows_.removeAt(row);
}
