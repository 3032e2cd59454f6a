// FixedPreviewGrid: the fixed-width page's character grid, one character per
// cell, on which the user places, moves and deletes the column markers with
// the mouse.
#pragma once

#include <QAbstractScrollArea>
#include <QStringList>

class TColumnMarkers;

class TFixedPreviewGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TFixedPreviewGrid(QWidget* parent = nullptr);

    void SetLines(const QStringList& lines);
    // The grid edits these markers in place; they outlive the grid.
    void SetMarkers(TColumnMarkers* markers);

Q_SIGNALS:
    void MarkersChanged();

protected:
    QStringList lines_;
    TColumnMarkers* markers_ = nullptr;
};
