// The pivot's grid of texts (nested members, totals, field names) and its
// printing, cut into pages across rows and columns.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

#include "platform/cube/cubegrid.h"
#include "platform/cube/widgets/pivotprint.h"
#include "tests/support/testapp.h"

// Lets gtest print QString values, such as the rows compared below, as readable text when an
// expectation fails.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// rows x columns members, each cell r * 100 + c.
TCubeSlice Slice(int rows, int columns, int rowLevels = 1) {
    TCubeSlice s;
    for (int r = 0; r < rows; ++r) {
        QStringList members;
        for (int l = 0; l < rowLevels; ++l)
            members << QString("R%1-%2").arg(l).arg(l + 1 < rowLevels ? r / 2 : r);
        s.rows << members;
    }
    for (int c = 0; c < columns; ++c) s.columns << QStringList{QString("C%1").arg(c)};
    // The totals start at zero for each row and column; every cell is then added to its row, its
    // column and the grand total.
    s.rowTotals.assign(size_t(rows), 0);
    s.columnTotals.assign(size_t(columns), 0);
    std::vector<TSliceCell> cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            cells.push_back({quint32(r), quint32(c), r * 100 + c});
            s.rowTotals[size_t(r)] += r * 100 + c;
            s.columnTotals[size_t(c)] += r * 100 + c;
            s.total += r * 100 + c;
        }
    s.cells = TSliceCells(rows, std::move(cells));
    return s;
}

TEST(PivotGrid, MembersNestAndTotalsCloseRowsAndColumns) {
    const TCubeGrid g(Slice(4, 2, 2), {"clname", "sname"}, {"stat"});
    ASSERT_EQ(g.RowCount(), 1 + 4 + 1);
    ASSERT_EQ(g.ColumnCount(), 2 + 2 + 1);
    // A repeated outer member shows as an empty cell. Row totals sum across the row (0 + 1 = 1),
    // column totals sum down it (0 + 100 + 200 + 300 = 600), and the corner holds 1204.
    const QStringList expected[] = {
        {"clname", "sname", "C0", "C1", "Total"}, {"R0-0", "R1-0", "0", "1", "1"},
        {"", "R1-1", "100", "101", "201"},        {"R0-1", "R1-2", "200", "201", "401"},
        {"", "R1-3", "300", "301", "601"},        {"Total", "", "600", "604", "1204"},
    };
    for (int r = 0; r < g.RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < g.ColumnCount(); ++c) row << g.Text(r, c);
        EXPECT_EQ(row, expected[r]) << r;
    }
    // Row 0 holds headings, so only cells below it and right of the member columns count; (5, 4)
    // is the grand-total corner.
    EXPECT_TRUE(g.IsCount(1, 2));
    EXPECT_FALSE(g.IsCount(0, 2));
    EXPECT_EQ(g.Count(5, 4), 1204);
}

TEST(PivotGrid, PrintingCutsLargeGridsAcrossRowsAndColumns) {
    TestApplication();
    QTemporaryDir dir;
    struct Case {
        int rows, columns;
        bool manyDown, manyAcross;
    } cases[] = {
        {3, 3, false, false}, {300, 3, true, false}, {3, 80, false, true}, {300, 80, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << "x" << c.columns);
        const TCubeGrid g(Slice(c.rows, c.columns), {"clname"}, {"stat"});
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("grid.pdf"));
        const int pages = PrintCubeGrid(printer, g);
        // Each direction that spills over at least doubles the pages, so this is only a floor;
        // only the 3x3 grid is held to exactly one page.
        int expected = 1;
        if (c.manyDown) expected *= 2;
        if (c.manyAcross) expected *= 2;
        EXPECT_GE(pages, expected);
        if (!c.manyDown && !c.manyAcross) {
            EXPECT_EQ(pages, 1);
        }
    }
}

}  // namespace
