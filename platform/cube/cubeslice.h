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

struct TCubeSlice {
    QList<QStringList> rows;     // per row: a member of each shown row field
    QList<QStringList> columns;  // per column: a member of each shown column field
    std::vector<qint64> cells;   // rows x columns, row by row
    std::vector<qint64> rowTotals;
    std::vector<qint64> columnTotals;
    qint64 total = 0;

    qint64 At(qsizetype row, qsizetype column) const {
        return cells[size_t(row * columns.size() + column)];
    }
};

// The indexes of the fields on an axis, in position order (ties by index).
QList<int> AxisFields(const QList<TCubeField>& fields, int axis);
// ... of them, the ones shown: up to and including the first collapsed one.
QList<int> ShownAxisFields(const QList<TCubeField>& fields, int axis);

// `fields` has one entry per dimension of `data`.
TCubeSlice SliceCube(const TCubeData& data, const QList<TCubeField>& fields);
