// The cells of a slice as one table of texts, as the pivot view shows,
// prints and exports them: the shown row fields' members down the left
// (a member written only where it changes, so the fields nest), the column
// fields' members across the top, the counts, and a "Total" row and column.
// The captions of the shown row fields head their columns; an empty member
// shows as "(none)".
//
//   TCubeGrid grid(cube.Slice(), rowFieldNames, columnFieldNames);
//   for (int r = 0; r < grid.RowCount(); ++r) ... grid.Text(r, c), grid.IsCount(r, c)
#pragma once

#include <QString>
#include <QStringList>

#include "platform/cube/cubeslice.h"

class TCube;

extern const QString kNoMember;

class TCubeGrid {
public:
    TCubeGrid() = default;
    TCubeGrid(TCubeSlice slice, QStringList rowFields, QStringList columnFields);
    // The shown fields of the cube's layout, by their captions.
    static TCubeGrid Of(const TCube& cube);

    int RowCount() const { return headerRows_ + int(slice_.rows.size()) + 1; }
    int ColumnCount() const { return headerColumns_ + int(slice_.columns.size()) + 1; }
    int HeaderRows() const { return headerRows_; }
    int HeaderColumns() const { return headerColumns_; }
    QString Text(int row, int column) const;
    // Whether the cell holds a count (a cell or a total), and which.
    bool IsCount(int row, int column) const;
    qint64 Count(int row, int column) const;
    const TCubeSlice& Slice() const { return slice_; }

private:
    TCubeSlice slice_;
    QStringList rowFields_;
    QStringList columnFields_;
    int headerRows_ = 1;
    int headerColumns_ = 1;
};
