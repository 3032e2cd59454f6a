// TPivotView: a cube's layout on the screen. Three lists hold the fields
// (rows, columns, unused); the table below shows the cells of the layout:
// the row fields' members nested down the side, the column fields' across,
// counts and totals. A field moves between the lists by drag and drop or by
// its context menu, which also collapses and expands it (a collapsed field
// is marked "+" and totals the fields after it). Fields show by the cube's
// captions. A slice of more columns than the table shows at once shows its
// first ones with a note below. The view owns no cube.
//
//   TPivotView* view = new TPivotView(parent);
//   view->SetCube(&cube);          // shows it
//   view->MoveField("clname", kColumnAxis, 0);
#pragma once

#include <QAbstractTableModel>
#include <QListWidget>
#include <QWidget>

#include "platform/cube/cubegrid.h"

class QLabel;
class QTableView;
class TCube;

// The table of the grid's texts.
class TPivotModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    // A grid wider than this many columns of members shows its first ones.
    static constexpr int kShownColumns = 200;

    void SetGrid(TCubeGrid grid);
    const TCubeGrid& Grid() const { return grid_; }
    // Whether columns of the grid are left out.
    bool Cut() const;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    TCubeGrid grid_;
};

// One of the three field lists; what is dropped on it is a field's name.
class TPivotFieldList : public QListWidget {
    Q_OBJECT
public:
    TPivotFieldList(int axis, QWidget* parent);
    int Axis() const { return axis_; }
    static const char* MimeType();

Q_SIGNALS:
    void FieldDropped(const QString& name, int axis, int position);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int axis_;
};

class TPivotView : public QWidget {
    Q_OBJECT
public:
    explicit TPivotView(QWidget* parent = nullptr);

    void SetCube(TCube* cube);
    TCube* Cube() const { return cube_; }
    // Shows the cube's layout again (after the cube or its layout changed).
    void Redraw();
    // Puts the field on the axis at the position (or on none) and redraws.
    void MoveField(const QString& name, int axis, int position);
    void SetCollapsed(const QString& name, bool collapsed);

    TPivotFieldList* FieldList(int axis) const;
    QTableView* Table() const { return table_; }
    TPivotModel* Model() const { return model_; }
    const TCubeGrid& Grid() const { return model_->Grid(); }

Q_SIGNALS:
    void LayoutChanged();

private:
    void FieldMenu(TPivotFieldList* list, const QPoint& at);

    TCube* cube_ = nullptr;
    TPivotFieldList* rows_;
    TPivotFieldList* columns_;
    TPivotFieldList* unused_;
    QTableView* table_;
    TPivotModel* model_;
    QLabel* note_;
};
