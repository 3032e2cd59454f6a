/*
 * Turns a slice into one table of cells: column fields' members fill the header rows, row fields'
 * members fill the header columns, and the counts come after them, with one extra row and column
 * for the totals. Text and Count both find a slice position by subtracting the header extent from
 * the table position. The index one past the slice's last row or column is its total. Each axis
 * has at least one header row or column, even with no fields, so the corner and the "Total" labels
 * always have a cell.
 */
#include "platform/cube/cubegrid.h"

#include "platform/cube/cube.h"

// Shown in place of a member whose text is empty.
const QString kNoMember = QStringLiteral("(none)");

namespace {

// The member at `level` of entry `i`, or "" where it repeats the entry
// before it (the same members up to that level).
QString Nested(const QList<QStringList>& entries, qsizetype i, int level) {
    const QStringList& e = entries[i];
    // An axis without fields has empty entries, so its single header cell stays blank here.
    if (level >= e.size()) return QString();
    if (i > 0) {
        const QStringList& before = entries[i - 1];
        bool same = true;
        for (int l = 0; l <= level && same; ++l) same = l < before.size() && before[l] == e[l];
        if (same) return QString();
    }
    return e[level].isEmpty() ? kNoMember : e[level];
}

// Uses only the shown fields, which stop at the first collapsed one, so there are as many captions
// as header rows or columns.
QStringList ShownCaptions(const TCube& cube, int axis) {
    QStringList captions;
    const QList<TCubeField> fields = cube.Fields();
    for (int i : ShownAxisFields(fields, axis)) captions << cube.Caption(fields[i].Name);
    return captions;
}

}  // namespace

// Example: with 2 column fields and no row fields there are 2 header rows and 1 header column, the
// minimum.
TCubeGrid::TCubeGrid(TCubeSlice slice, QStringList rowFields, QStringList columnFields)
    : slice_(std::move(slice)),
      rowFields_(std::move(rowFields)),
      columnFields_(std::move(columnFields)),
      headerRows_(int(qMax<qsizetype>(columnFields_.size(), 1))),
      headerColumns_(int(qMax<qsizetype>(rowFields_.size(), 1))) {}

TCubeGrid TCubeGrid::Of(const TCube& cube) {
    return TCubeGrid(cube.Slice(), ShownCaptions(cube, kRowAxis), ShownCaptions(cube, kColumnAxis));
}

// The upper bounds include the total row and column, because RowCount and ColumnCount add one for
// them.
bool TCubeGrid::IsCount(int row, int column) const {
    return row >= headerRows_ && column >= headerColumns_ && row < RowCount() &&
           column < ColumnCount();
}

// Only meaningful where IsCount is true. The position one past the slice's rows or columns selects
// its totals.
qint64 TCubeGrid::Count(int row, int column) const {
    const qsizetype r = row - headerRows_;
    const qsizetype c = column - headerColumns_;
    const bool rowTotal = r == slice_.rows.size();
    const bool columnTotal = c == slice_.columns.size();
    if (rowTotal && columnTotal) return slice_.total;
    if (rowTotal) return slice_.columnTotals[size_t(c)];
    if (columnTotal) return slice_.rowTotals[size_t(r)];
    return slice_.At(r, c);
}

QString TCubeGrid::Text(int row, int column) const {
    if (IsCount(row, column)) return QString::number(Count(row, column));
    const QString total = QStringLiteral("Total");
    // Example: row fields {Region, City} with column field {Year} give 1 header row and 2 header
    // columns, so cells (0,0) and (0,1) read Region and City.
    if (row < headerRows_ && column < headerColumns_) {
        // The corner: the row fields' names over their columns, the column
        // fields' names beside their rows.
        if (row == headerRows_ - 1 && column < rowFields_.size()) return rowFields_[column];
        // Column field names are placed only when there are no row fields; otherwise the row field
        // names hold the corner.
        if (column == headerColumns_ - 1 && row < columnFields_.size() && rowFields_.isEmpty())
            return columnFields_[row];
        return QString();
    }
    if (row < headerRows_) {
        const qsizetype c = column - headerColumns_;
        // Over the total column, "Total" is on the first header row only; the deeper header rows
        // stay blank.
        if (c == slice_.columns.size()) return row == 0 ? total : QString();
        return Nested(slice_.columns, c, row);
    }
    const qsizetype r = row - headerRows_;
    // In the total row, "Total" is in the first header column only.
    if (r == slice_.rows.size()) return column == 0 ? total : QString();
    return Nested(slice_.rows, r, column);
}
