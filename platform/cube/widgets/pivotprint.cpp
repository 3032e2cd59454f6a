/*
 * Prints a grid across pages. Each column is as wide as its widest text plus padding, and every
 * row has one height. Blocks splits the body rows and body columns into ranges that fit a page
 * beside the header. Each pair of a column block and a row block is one page, with the header rows
 * and columns painted first. Returns 0 when painting cannot begin on the printer.
 */
#include "platform/cube/widgets/pivotprint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <vector>

#include "platform/cube/cubegrid.h"

namespace {

// Consecutive ranges [first, last) of `sizes` from `from` whose sum with
// `fixed` fits `room`; at least one entry per range.
std::vector<std::pair<int, int>> Blocks(const std::vector<int>& sizes, int from, int fixed,
                                        int room) {
    std::vector<std::pair<int, int>> blocks;
    int first = from;
    while (first < int(sizes.size())) {
        int used = fixed;
        int last = first;
        while (last < int(sizes.size()) && (last == first || used + sizes[size_t(last)] <= room))
            used += sizes[size_t(last++)];
        blocks.emplace_back(first, last);
        first = last;
    }
    // With no entries past `from`, one empty block remains, so a page still carries the header.
    if (blocks.empty()) blocks.emplace_back(from, from);
    return blocks;
}

}  // namespace

int PrintCubeGrid(QPrinter& printer, const TCubeGrid& grid) {
    QPainter painter;
    if (!painter.begin(&printer)) return 0;
    QFont font = painter.font();
    font.setPointSize(8);
    painter.setFont(font);
    // Measured for the printer device, so widths and heights use the same pixel units as the page
    // rectangle.
    const QFontMetrics metrics(font, &printer);
    const int rowHeight = metrics.height() + 6;
    const int padding = 6;
    std::vector<int> widths(size_t(grid.ColumnCount()), 0);
    for (int c = 0; c < grid.ColumnCount(); ++c)
        for (int r = 0; r < grid.RowCount(); ++r)
            widths[size_t(c)] = std::max(widths[size_t(c)],
                                         metrics.horizontalAdvance(grid.Text(r, c)) + 2 * padding);
    std::vector<int> heights(size_t(grid.RowCount()), rowHeight);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    int headerWidth = 0;
    // The header columns are repeated on each page, so their width is charged against every column
    // block.
    for (int c = 0; c < grid.HeaderColumns(); ++c) headerWidth += widths[size_t(c)];
    const int headerHeight = grid.HeaderRows() * rowHeight;
    const auto rowBlocks = Blocks(heights, grid.HeaderRows(), headerHeight, page.height());
    const auto columnBlocks = Blocks(widths, grid.HeaderColumns(), headerWidth, page.width());

    const auto paintCell = [&](int r, int c, QRect box) {
        painter.setPen(QColor(0xA0, 0xA0, 0xA0));
        painter.drawRect(box);
        painter.setPen(Qt::black);
        // Counts, including totals, are right-aligned; member and label texts are left-aligned.
        const int align = grid.IsCount(r, c) ? Qt::AlignRight : Qt::AlignLeft;
        painter.drawText(box.adjusted(padding, 0, -padding, 0), align | Qt::AlignVCenter,
                         grid.Text(r, c));
    };
    int pages = 0;
    // Column blocks are the outer loop, so a page-width strip is printed all the way down before
    // the next strip across. newPage is called before every page except the first.
    for (const auto& [firstColumn, lastColumn] : columnBlocks)
        for (const auto& [firstRow, lastRow] : rowBlocks) {
            if (pages++ > 0) printer.newPage();
            std::vector<int> rows, columns;
            // Header rows come first, then the block's body rows; columns are gathered the same
            // way.
            for (int r = 0; r < grid.HeaderRows(); ++r) rows.push_back(r);
            for (int r = firstRow; r < lastRow; ++r) rows.push_back(r);
            for (int c = 0; c < grid.HeaderColumns(); ++c) columns.push_back(c);
            for (int c = firstColumn; c < lastColumn; ++c) columns.push_back(c);
            int y = 0;
            for (int r : rows) {
                int x = 0;
                for (int c : columns) {
                    paintCell(r, c, QRect(x, y, widths[size_t(c)], rowHeight));
                    x += widths[size_t(c)];
                }
                y += rowHeight;
            }
        }
    painter.end();
    return pages;
}
