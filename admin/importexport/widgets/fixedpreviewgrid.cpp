/*
 * Draws text lines as a grid of fixed-width character cells, scrolled one cell at a time, and lets
 * the mouse add, move, merge and delete the column markers it is given. Each cell or row is
 * followed by a one-pixel grid line, so ColumnAt and ColumnLeft convert between pixels and columns
 * with a stride of CellWidth()+1, taking the first column shown from the horizontal bar's value.
 * The press, move, release and double-click handlers share dragged_, pressColumn_ and moved_ to
 * tell a click from a drag, and each change to the markers repaints and emits MarkersChanged.
 */
#include "admin/importexport/widgets/fixedpreviewgrid.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "admin/importexport/columnmarkers.h"

TFixedPreviewGrid::TFixedPreviewGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("FixedPreviewGrid"));
    // A fixed font keeps every character as wide as "X", which CellWidth relies on.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // The bars count cells and rows, so a single step moves the view by one of them.
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Also runs on each resize and font change, because these change how many cells fit on a page.
    UpdateScrollBars();
}

void TFixedPreviewGrid::SetLines(const QStringList& lines) {
    lines_ = lines;
    UpdateScrollBars();
    viewport()->update();
}

void TFixedPreviewGrid::SetMarkers(TColumnMarkers* markers) {
    markers_ = markers;
    dragged_ = -1;
    viewport()->update();
}

int TFixedPreviewGrid::CellWidth() const {
    return fontMetrics().horizontalAdvance(QLatin1Char('X')) + 2;
}

int TFixedPreviewGrid::RowHeight() const { return fontMetrics().height() + 3; }

// At least kRows rows are drawn even when there are fewer lines, so an empty preview still shows a
// grid.
int TFixedPreviewGrid::RowCount() const { return std::max(kRows, int(lines_.size())); }

int TFixedPreviewGrid::ColumnAt(int x) const {
    // For example, with a cell width of 10 (stride 11) and the bar at 5, x = 25 gives 5 + 2 =
    // column 7. A negative x counts as the left edge, and a column past the last one is clamped to
    // kColumns - 1.
    const int column = horizontalScrollBar()->value() + std::max(0, x) / (CellWidth() + 1);
    return std::min(column, kColumns - 1);
}

int TFixedPreviewGrid::ColumnLeft(int column) const {
    // The inverse of ColumnAt. A column scrolled off to the left gives a negative x.
    return (column - horizontalScrollBar()->value()) * (CellWidth() + 1);
}

// The bars count cells, so a scroll always shows whole cells at the left and top.
void TFixedPreviewGrid::UpdateScrollBars() {
    const QSize area = viewport()->size();
    // For example, a viewport 330 pixels wide with stride 11 gives a page of 30 columns and a bar
    // range of 0 to 2970. The max(1, ...) keeps the page step from dropping to zero in a tiny
    // viewport.
    const int columns = std::max(1, area.width() / (CellWidth() + 1));
    const int rows = std::max(1, area.height() / (RowHeight() + 1));
    horizontalScrollBar()->setPageStep(columns);
    horizontalScrollBar()->setRange(0, std::max(0, kColumns - columns));
    verticalScrollBar()->setPageStep(rows);
    verticalScrollBar()->setRange(0, std::max(0, RowCount() - rows));
}

void TFixedPreviewGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TFixedPreviewGrid::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) UpdateScrollBars();
}

// paintEvent reads the bar values itself, so a scroll needs only a repaint rather than moving
// pixels.
void TFixedPreviewGrid::scrollContentsBy(int, int) { viewport()->update(); }

void TFixedPreviewGrid::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const int cell = CellWidth(), stride = cell + 1;
    const int height = RowHeight(), rowStride = height + 1;
    const int firstColumn = horizontalScrollBar()->value();
    const int firstRow = verticalScrollBar()->value();
    const QRect area = viewport()->rect();
    // One more column and row than fit whole are drawn, so a partly visible cell at the right or
    // bottom edge is painted too. The rows stop at the last one RowCount allows.
    const int columns = area.width() / stride + 1;
    const int rows = std::min(area.height() / rowStride + 1, RowCount() - firstRow);

    p.setPen(palette().color(QPalette::Midlight));
    // Each vertical line sits just right of its cell, at c * stride + cell.
    for (int c = 0; c < columns; ++c)
        p.drawLine(c * stride + cell, 0, c * stride + cell, area.bottom());
    for (int r = 0; r < rows; ++r)
        p.drawLine(0, r * rowStride + height, area.right(), r * rowStride + height);

    p.setPen(palette().color(QPalette::Text));
    for (int r = 0; r < rows; ++r) {
        const QString line = lines_.value(firstRow + r);
        // Cells past the end of a line stay empty, and lines_.value gives an empty line for rows
        // beyond the list.
        for (int c = 0; c < columns && firstColumn + c < line.size(); ++c) {
            p.drawText(QRect(c * stride, r * rowStride, cell, height), Qt::AlignCenter,
                       line.at(firstColumn + c));
        }
    }
    if (!markers_) return;
    // Slots set to kFree hold no marker and are skipped.
    for (int slot = 0; slot < markers_->Used(); ++slot) {
        const int position = markers_->Slot(slot);
        if (position != TColumnMarkers::kFree) DrawMarker(p, position);
    }
}

// A line down the grid at the left edge of the marker's column, topped by a
// small triangle.
void TFixedPreviewGrid::DrawMarker(QPainter& p, int position) const {
    const int firstColumn = horizontalScrollBar()->value();
    // Markers scrolled off either side are not drawn. ColumnAt at the viewport's width gives the
    // last column that is even partly in view.
    if (position < firstColumn || position > ColumnAt(viewport()->width())) return;
    // One pixel left of the column's edge lands on the grid line of the column before it. The
    // value is clamped to 0 for the first column in view.
    const int x = std::max(0, ColumnLeft(position) - 1);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    p.drawLine(x, 0, x, viewport()->height());
    const QPoint triangle[] = {{x, 0}, {x - 3, 4}, {x + 3, 4}};
    p.drawPolygon(triangle, 3);
}

void TFixedPreviewGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !markers_) return;
    // The release adds a marker only in this same column. dragged_ is the slot Find gives here,
    // and a negative value means no drag.
    pressColumn_ = ColumnAt(event->position().toPoint().x());
    dragged_ = markers_->Find(pressColumn_);
    moved_ = false;
}

void TFixedPreviewGrid::mouseMoveEvent(QMouseEvent* event) {
    if (dragged_ < 0 || !(event->buttons() & Qt::LeftButton)) return;
    const int column = ColumnAt(event->position().toPoint().x());
    // Column 0 never takes a marker, whether by drag or by click. A move within the same column
    // does nothing.
    if (column <= 0 || markers_->Slot(dragged_) == column) return;
    markers_->Move(dragged_, column);
    moved_ = true;
    viewport()->update();
}

void TFixedPreviewGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !markers_) return;
    // A drag that really moved ends here and adds nothing. A press on a marker without a move
    // falls through and is handled below as a click.
    if (dragged_ >= 0 && moved_) {
        // Dropped on another marker: the two become one.
        const int other = markers_->FindOther(markers_->Slot(dragged_), dragged_);
        // The merged marker's slot is freed to kFree instead of deleted, and paintEvent skips such
        // slots.
        if (other >= 0) markers_->Move(other, TColumnMarkers::kFree);
        dragged_ = -1;
        viewport()->update();
        Q_EMIT MarkersChanged();
        return;
    }
    dragged_ = -1;
    const int column = ColumnAt(event->position().toPoint().x());
    // A click adds a marker only when press and release fall in the same column, and never at
    // column 0.
    if (column != pressColumn_ || column <= 0) return;
    // Only a non-negative result from Add leads to a repaint and MarkersChanged.
    if (markers_->Add(column) >= 0) {
        viewport()->update();
        Q_EMIT MarkersChanged();
    }
}

void TFixedPreviewGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !markers_) return;
    const int column = ColumnAt(event->position().toPoint().x());
    // The release that follows ends the double click, not a new click.
    dragged_ = -1;
    pressColumn_ = -1;
    // On a column without a marker, the first click's release has already added one, so the double
    // click finds it here and deletes it again.
    if (markers_->Find(column) < 0) return;
    markers_->Delete(column);
    viewport()->update();
    Q_EMIT MarkersChanged();
}
