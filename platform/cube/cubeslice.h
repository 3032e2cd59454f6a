// The cells a cube's layout shows: the members of the row fields down the
// side, those of the column fields across, the measure in every cell, and
// the totals. An axis shows its fields in position order down to the first
// collapsed one; the fields after it are totalled. Members appear in their
// natural order, or by their totals within their parent where the field is
// ranked. An axis without fields has one entry, the total.
//
//   TCubeSlice s = SliceCube(data, fields);
//   for (int r = 0; r < s.rows.size(); ++r) ... s.rows[r], s.At(r, c), s.rowTotals[r]
#pragma once

#include <QList>
#include <QStringList>
#include <vector>

#include "platform/cube/cubedata.h"

// One cell that holds a measure.
struct TSliceCell {
    quint32 row = 0;
    quint32 column = 0;
    qint64 value = 0;
};

// The cells of a slice that hold a measure, row by row: their room grows with
// those cells, not with rows x columns.
class TSliceCells {
public:
    TSliceCells() = default;
    // The cells in any order; cells of one place are added up.
    TSliceCells(qsizetype rowCount, std::vector<TSliceCell> cells);

    qint64 At(qsizetype row, qsizetype column) const;
    size_t Count() const { return columns_.size(); }
    bool operator==(const TSliceCells&) const = default;

private:
    std::vector<size_t> rowStarts_;  // rows + 1: where each row's cells begin
    std::vector<quint32> columns_;   // ascending within a row
    std::vector<qint64> values_;
};

struct TCubeSlice {
    QList<QStringList> rows;     // per row: a member of each shown row field
    QList<QStringList> columns;  // per column: a member of each shown column field
    TSliceCells cells;
    std::vector<qint64> rowTotals;
    std::vector<qint64> columnTotals;
    qint64 total = 0;

    qint64 At(qsizetype row, qsizetype column) const { return cells.At(row, column); }
};

// The indexes of the fields on an axis, in position order (ties by index).
QList<int> AxisFields(const QList<TCubeField>& fields, int axis);
// ... of them, the ones shown: up to and including the first collapsed one.
QList<int> ShownAxisFields(const QList<TCubeField>& fields, int axis);

// `fields` has one entry per dimension of `data`.
TCubeSlice SliceCube(const TCubeData& data, const QList<TCubeField>& fields);
