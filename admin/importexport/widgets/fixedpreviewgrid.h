// FixedPreviewGrid: the fixed-width page's character grid, one character per
// cell, on which the user places, moves and deletes the column markers with
// the mouse: a click adds a marker at the left edge of the clicked column, a
// double click deletes the marker there, and a marker dragged sideways moves
// (dropped on another one, the two become one).
#pragma once

#include <QAbstractScrollArea>
#include <QStringList>

class TColumnMarkers;

class TFixedPreviewGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kColumns = 3000;
    static constexpr int kRows = 20;

    explicit TFixedPreviewGrid(QWidget* parent = nullptr);

    void SetLines(const QStringList& lines);
    // The grid edits these markers in place; they outlive the grid.
    void SetMarkers(TColumnMarkers* markers);

    // Cell geometry in the preview font: a cell is as wide as "X" plus 2
    // pixels, and a grid line follows each cell.
    int CellWidth() const;
    int RowHeight() const;
    // The character column under a point of the viewport.
    int ColumnAt(int x) const;
    // Where the column's left edge is in the viewport (scrolled).
    int ColumnLeft(int column) const;

Q_SIGNALS:
    void MarkersChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    QStringList lines_;
    TColumnMarkers* markers_ = nullptr;

private:
    int RowCount() const;
    void UpdateScrollBars();
    void DrawMarker(class QPainter& p, int position) const;

    int dragged_ = -1;      // slot of the marker being dragged
    int pressColumn_ = -1;  // where the button went down
    bool moved_ = false;    // the drag moved the marker
};
