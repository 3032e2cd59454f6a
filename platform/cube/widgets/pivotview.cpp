/*
 * A pivot editor: three field lists (rows, columns, unused) beside a table that shows the cube's
 * grid through TPivotModel. A drop or a context-menu choice in a list calls MoveField or
 * SetCollapsed. These change the cube's field Orientation, Position or Collapsed, then call Redraw
 * and emit LayoutChanged. Redraw rebuilds all three lists and the grid from the cube, so the lists
 * keep no order of their own. Each list item carries its field's name in Qt::UserRole, and that
 * name is how drags and menus find the field.
 */
#include "platform/cube/widgets/pivotview.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTableView>

#include "platform/cube/cube.h"

namespace {

// Put in front of the caption of a collapsed field in the lists.
const QString kCollapsedMark = QStringLiteral("+ ");

}  // namespace

// A full reset, because every row and column can change with a new grid.
void TPivotModel::SetGrid(TCubeGrid grid) {
    beginResetModel();
    grid_ = std::move(grid);
    endResetModel();
}

int TPivotModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : grid_.RowCount();
}

int TPivotModel::columnCount(const QModelIndex& parent) const {
    // Columns past the header columns plus kShownColumns are not shown. That cut can drop the
    // total column along with the rightmost body columns.
    return parent.isValid() ? 0 : qMin(grid_.ColumnCount(), grid_.HeaderColumns() + kShownColumns);
}

// True when the column limit hides part of the grid.
bool TPivotModel::Cut() const { return columnCount() < grid_.ColumnCount(); }

QVariant TPivotModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int r = index.row();
    const int c = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return grid_.Text(r, c);
        case Qt::TextAlignmentRole:
            return grid_.IsCount(r, c) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            // Header and label cells get one shade; the total row and total column of counts get
            // another.
            if (!grid_.IsCount(r, c)) return QColor(0xE8, 0xE8, 0xF0);
            if (r == grid_.RowCount() - 1 || c == grid_.ColumnCount() - 1)
                return QColor(0xF4, 0xF4, 0xE0);
            return {};
        default:
            return {};
    }
}

// Items are dragged between the lists. Row fields run down the list, and the other two lists run
// across.
TPivotFieldList::TPivotFieldList(int axis, QWidget* parent) : QListWidget(parent), axis_(axis) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setFlow(axis == kRowAxis ? QListView::TopToBottom : QListView::LeftToRight);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

const char* TPivotFieldList::MimeType() { return "application/x-quenrix-cube-field"; }

QStringList TPivotFieldList::mimeTypes() const { return {QString::fromLatin1(MimeType())}; }

// Only the first item's field name is carried; an empty QMimeData goes out when there are no
// items.
QMimeData* TPivotFieldList::mimeData(const QList<QListWidgetItem*>& items) const {
    auto* data = new QMimeData;
    if (!items.isEmpty())
        data->setData(QString::fromLatin1(MimeType()),
                      items.first()->data(Qt::UserRole).toString().toUtf8());
    return data;
}

// Only drags carrying the field format are accepted, here and in dragMoveEvent, so other drags are
// refused over the lists.
void TPivotFieldList::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(QString::fromLatin1(MimeType())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPivotFieldList::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(QString::fromLatin1(MimeType())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPivotFieldList::dropEvent(QDropEvent* event) {
    const QByteArray name = event->mimeData()->data(QString::fromLatin1(MimeType()));
    // Without a field name there is nothing to move.
    if (name.isEmpty()) {
        event->ignore();
        return;
    }
    // Dropped on an item: before it; elsewhere: at the end.
    const QListWidgetItem* on = itemAt(event->position().toPoint());
    // A list row index: dropping on an item puts the field before it, and count() appends it.
    const int position = on ? row(on) : count();
    // The list is rebuilt from the cube; the drag must not move items itself.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    Q_EMIT FieldDropped(QString::fromUtf8(name), axis_, position);
}

TPivotView::TPivotView(QWidget* parent) : QWidget(parent) {
    rows_ = new TPivotFieldList(kRowAxis, this);
    rows_->setObjectName(QStringLiteral("RowFields"));
    columns_ = new TPivotFieldList(kColumnAxis, this);
    columns_->setObjectName(QStringLiteral("ColumnFields"));
    unused_ = new TPivotFieldList(kNoAxis, this);
    unused_->setObjectName(QStringLiteral("UnusedFields"));
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("PivotGrid"));
    model_ = new TPivotModel(this);
    table_->setModel(model_);
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The row height matches the one used for printing: font height plus 6.
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    columns_->setMaximumHeight(fontMetrics().height() * 2 + 8);
    unused_->setMaximumHeight(fontMetrics().height() * 2 + 8);
    rows_->setMaximumWidth(160);

    // Unused fields are on row 0 and column fields on row 1. The row-field list sits under its
    // label in column 0, beside the table, which spans rows 2–3. The cut note is on row 4.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Unused fields"), this), 0, 0);
    grid->addWidget(unused_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Column fields"), this), 1, 0);
    grid->addWidget(columns_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Row fields"), this), 2, 0);
    grid->addWidget(rows_, 3, 0);
    grid->addWidget(table_, 2, 1, 2, 1);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("CutNote"));
    note_->hide();
    grid->addWidget(note_, 4, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);

    // A drop in any list goes to MoveField, and a right-click opens FieldMenu for that same list.
    for (TPivotFieldList* list : {rows_, columns_, unused_}) {
        connect(list, &TPivotFieldList::FieldDropped, this, &TPivotView::MoveField);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& at) { FieldMenu(list, at); });
    }
}

TPivotFieldList* TPivotView::FieldList(int axis) const {
    // Any axis other than rows or columns maps to the unused list.
    return axis == kRowAxis ? rows_ : axis == kColumnAxis ? columns_ : unused_;
}

// A null cube empties the lists and the table.
void TPivotView::SetCube(TCube* cube) {
    cube_ = cube;
    Redraw();
}

void TPivotView::Redraw() {
    // clear() deletes the items, so nothing may keep item pointers across a Redraw.
    for (TPivotFieldList* list : {rows_, columns_, unused_}) list->clear();
    if (!cube_) {
        model_->SetGrid(TCubeGrid());
        note_->hide();
        return;
    }
    const QList<TCubeField> fields = cube_->Fields();
    const auto add = [&](TPivotFieldList* list, int index) {
        const TCubeField& f = fields[index];
        const QString caption = cube_->Caption(f.Name);
        auto* item = new QListWidgetItem(f.Collapsed ? kCollapsedMark + caption : caption, list);
        item->setData(Qt::UserRole, f.Name);
    };
    // Row and column lists follow position order; unused fields follow field index order.
    for (int i : AxisFields(fields, kRowAxis)) add(rows_, i);
    for (int i : AxisFields(fields, kColumnAxis)) add(columns_, i);
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].Orientation != kRowAxis && fields[i].Orientation != kColumnAxis)
            add(unused_, i);
    // The grid uses only the shown fields, up to the first collapsed one on each axis.
    model_->SetGrid(TCubeGrid::Of(*cube_));
    table_->resizeColumnsToContents();
    note_->setVisible(model_->Cut());
    // The note counts slice columns, so the total column is not included.
    if (model_->Cut())
        note_->setText(
            QStringLiteral("Showing the first %1 of %2 columns: put fewer fields across, or "
                           "collapse one, to see them all.")
                .arg(TPivotModel::kShownColumns)
                .arg(Grid().Slice().columns.size()));
}

// Example: on an axis ordered [3,5,7], moving field 3 to position 2 (before 7) removes it first.
// Because 0 < 2, position becomes 1, and inserting gives [5,3,7]. The target axis is renumbered
// 0..n-1. The axis the field leaves keeps a gap in its positions, which AxisFields still orders
// correctly.
void TPivotView::MoveField(const QString& name, int axis, int position) {
    if (!cube_) return;
    const int index = cube_->FieldIndex(name);
    if (index < 0) return;
    // The fields of the target axis in their order, the moved one placed.
    const QList<TCubeField> fields = cube_->Fields();
    QList<int> order = AxisFields(fields, axis);
    // Non-negative only when the field is already on the target axis.
    const int was = int(order.indexOf(index));
    if (was >= 0) {
        order.removeAt(was);
        if (was < position) --position;
    }
    if (axis == kRowAxis || axis == kColumnAxis) {
        // qBound clamps any position past the end to an append.
        order.insert(qBound(0, position, int(order.size())), index);
        for (int p = 0; p < order.size(); ++p) {
            cube_->Field(order[p]).Orientation = axis;
            cube_->Field(order[p]).Position = p;
        }
    } else {
        cube_->Field(index).Orientation = kNoAxis;
        cube_->Field(index).Position = 0;
    }
    // The view is redrawn before LayoutChanged, so receivers see the new grid.
    Redraw();
    Q_EMIT LayoutChanged();
}

void TPivotView::SetCollapsed(const QString& name, bool collapsed) {
    if (!cube_) return;
    const int index = cube_->FieldIndex(name);
    // Names the cube does not know are ignored.
    if (index < 0) return;
    cube_->Field(index).Collapsed = collapsed;
    Redraw();
    Q_EMIT LayoutChanged();
}

// Offers moves to the other two lists, always appending, plus Expand or Collapse for a field on
// rows or columns.
void TPivotView::FieldMenu(TPivotFieldList* list, const QPoint& at) {
    QListWidgetItem* item = list->itemAt(at);
    if (!item || !cube_) return;
    const QString name = item->data(Qt::UserRole).toString();
    const int index = cube_->FieldIndex(name);
    if (index < 0) return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("FieldMenu"));
    const std::pair<QString, int> moves[] = {{QStringLiteral("Move to Rows"), kRowAxis},
                                             {QStringLiteral("Move to Columns"), kColumnAxis},
                                             {QStringLiteral("Remove from Layout"), kNoAxis}};
    for (const auto& [caption, axis] : moves) {
        if (axis == list->Axis()) continue;
        QAction* a = menu.addAction(caption);
        connect(a, &QAction::triggered, this,
                [this, name, axis = axis] { MoveField(name, axis, FieldList(axis)->count()); });
    }
    if (list->Axis() == kRowAxis || list->Axis() == kColumnAxis) {
        const bool collapsed = cube_->Field(index).Collapsed;
        QAction* a =
            menu.addAction(collapsed ? QStringLiteral("Expand") : QStringLiteral("Collapse"));
        connect(a, &QAction::triggered, this,
                [this, name, collapsed] { SetCollapsed(name, !collapsed); });
    }
    // exec() blocks until the menu closes, so the menu can live on the stack.
    menu.exec(list->viewport()->mapToGlobal(at));
}
