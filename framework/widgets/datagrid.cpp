/*
 * TDataGrid shows a TDataSource's data set through TDataSetModel behind a sorting proxy, keeping
 * the view's current row and the data set's record in step both ways. In browse mode whole rows
 * are selected, and Enter or a double click emits RowActivated. While the source edits, the edited
 * row is edited cell by cell, and the model's Edited callback writes each cell to its field. A
 * column with a chooser gets an ellipsis editor whose button opens the chooser after the cell
 * editor closes. The filling_ flag marks selection moves the grid makes itself, so RowPicked does
 * not send them back to the data set.
 */
#include "framework/widgets/datagrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

#include "framework/databinding/datasource.h"
#include "framework/widgets/datasetmodel.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

namespace {

// The editor of a column with an ellipsis: a line edit and a "..." button.
class TEllipsisEditor : public QWidget {
public:
    // The button takes no focus and the widget passes its focus to Edit, so typing reaches the
    // line edit and a click does not pull focus away.
    explicit TEllipsisEditor(QWidget* parent) : QWidget(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        Edit = new QLineEdit(this);
        Edit->setObjectName(QStringLiteral("EllipsisEdit"));
        Button = new QToolButton(this);
        Button->setObjectName(QStringLiteral("EllipsisButton"));
        Button->setText(QStringLiteral("..."));
        Button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(Edit, 1);
        layout->addWidget(Button);
        setFocusProxy(Edit);
        setAutoFillBackground(true);
    }
    QLineEdit* Edit;
    QToolButton* Button;
};

class TGridDelegate : public QStyledItemDelegate {
public:
    explicit TGridDelegate(TDataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const int column = index.column();
        // Columns without a chooser get the default editor.
        if (!HasChooser(column)) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* editor = new TEllipsisEditor(parent);
        // connect needs a non-const receiver; the connection lives as long as the delegate.
        auto* self = const_cast<TGridDelegate*>(this);
        TDataGrid* grid = grid_;
        connect(editor->Button, &QToolButton::clicked, self, [self, editor, grid, column] {
            // The typed text is kept; the choice is made once the editor is gone.
            Q_EMIT self->commitData(editor);
            Q_EMIT self->closeEditor(editor, QAbstractItemDelegate::NoHint);
            // Queued with the grid as context, so Choose runs after the editor is destroyed and is
            // dropped if the grid is gone.
            QTimer::singleShot(0, grid, [grid, column] { grid->Choose(column); });
        });
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // For an ellipsis editor the line edit carries the EditRole text both ways, bypassing the
        // default property handling.
        if (auto* e = dynamic_cast<TEllipsisEditor*>(editor)) {
            e->Edit->setText(index.data(Qt::EditRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        if (auto* e = dynamic_cast<TEllipsisEditor*>(editor)) {
            model->setData(index, e->Edit->text(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    // Set by the grid; decides per column whether an ellipsis editor is made.
    std::function<bool(int)> HasChooser;

private:
    TDataGrid* grid_;
};

}  // namespace

TDataGrid::TDataGrid(QWidget* parent) : QTableView(parent) {
    model_ = new TDataSetModel(this);
    // Cell edits from the model land in CellEdited, which writes them to the record.
    model_->Edited = [this](int row, int column, const QString& text) {
        CellEdited(row, column, text);
    };
    sorter_ = new QSortFilterProxyModel(this);
    sorter_->setSourceModel(model_);
    // Sorting compares the model's kSortRole values rather than the displayed text.
    sorter_->setSortRole(TDataSetModel::kSortRole);
    setModel(sorter_);
    auto* delegate = new TGridDelegate(this);
    delegate->HasChooser = [this](int column) {
        // The bounds check covers calls made before SetColumns has sized choosers_.
        return column >= 0 && column < choosers_.size() && bool(choosers_[column]);
    };
    setItemDelegate(delegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Browse mode: no cell editing until BeginEditing sets triggers.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(true);
    setAlternatingRowColors(true);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    sortByColumn(-1, Qt::AscendingOrder);  // the data set's order until a title is clicked
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { RowPicked(); });
}

TDataGrid::~TDataGrid() = default;

void TDataGrid::SetColumns(const QList<TGridColumn>& columns) {
    columns_ = columns;
    // Resizing to the new column count drops every earlier chooser, so SetChooser must follow
    // SetColumns.
    choosers_ = QList<TChooser>(columns.size());
    model_->SetColumns(columns_);
    bool stretched = false;
    for (int i = 0; i < columns_.size(); ++i) {
        // Example: a title 60 pixels wide gives a width of 84 when Width is 0.
        const int fitted = fontMetrics().horizontalAdvance(columns_[i].Title) + 24;
        // A negative Width stretches the column, 0 fits the title, and a positive value is pixels.
        if (columns_[i].Width < 0) {
            horizontalHeader()->setSectionResizeMode(i, QHeaderView::Stretch);
            stretched = true;
        } else {
            horizontalHeader()->setSectionResizeMode(i, QHeaderView::Interactive);
            setColumnWidth(i, columns_[i].Width > 0 ? columns_[i].Width : fitted);
        }
    }
    // The last section stretches only when no column stretches already.
    horizontalHeader()->setStretchLastSection(!stretched);
    Rebuild();
}

void TDataGrid::SetChooser(const QString& fieldName, TChooser chooser) {
    const int i = ColumnOf(fieldName);
    // An unknown field name is ignored.
    if (i >= 0) choosers_[i] = std::move(chooser);
}

void TDataGrid::SetDataSource(TDataSource* source) {
    // Removes every connection from the old source to this grid.
    if (source_) disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    model_->SetDataSource(source);
    if (source_) {
        connect(source_, &TDataSource::activeChanged, this, &TDataGrid::Rebuild);
        connect(source_, &TDataSource::reread, this, &TDataGrid::Rebuild);
        connect(source_, &TDataSource::scrolled, this, &TDataGrid::SourceChanged);
        connect(source_, &TDataSource::stateChanged, this, &TDataGrid::StateChanged);
        connect(source_, &TDataSource::dataChanged, this, &TDataGrid::SourceChanged);
    }
    // Taken from the new source, so StateChanged later compares against that source's state.
    wasEditing_ = Editing();
    Rebuild();
}

bool TDataGrid::Editing() const { return source_ && source_->Editing(); }

int TDataGrid::ColumnOf(const QString& fieldName) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void TDataGrid::Rebuild() {
    // A reset during an ongoing edit would drop the edited row and its editor, so only that row is
    // refreshed.
    if (Editing() && wasEditing_) {
        UpdateEditingRow();
        return;
    }
    // filling_ around Reset keeps model-driven selection changes from moving the data set's
    // record.
    filling_ = true;
    model_->Reset();
    filling_ = false;
    SelectCurrent();
}

void TDataGrid::SourceChanged() {
    if (Editing()) {
        UpdateEditingRow();
        return;
    }
    TOEDataSet* d = source_ && source_->Active() ? source_->DataSet() : nullptr;
    // Example: a record appended elsewhere makes RecordCount 11 against 10 rows, so the model is
    // reset. An inactive set or an edit that just ended also forces a rebuild; otherwise only the
    // selection follows.
    if (!d || d->RecordCount() != model_->rowCount() || wasEditing_) {
        wasEditing_ = false;
        Rebuild();
        return;
    }
    SelectCurrent();
}

void TDataGrid::StateChanged() {
    const bool editing = Editing();
    // Only a change between browsing and editing acts; repeated signals with the same state do
    // nothing.
    if (editing == wasEditing_) return;
    if (editing) {
        wasEditing_ = true;
        BeginEditing();
    } else {
        wasEditing_ = false;
        // Back to browsing: cell editing is off, whole rows are selected, and a reset picks up the
        // finished record.
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        Rebuild();
    }
}

void TDataGrid::BeginEditing() {
    TOEDataSet* d = source_->DataSet();
    filling_ = true;
    // A negative EditingRow means the model has no row yet for the record being edited.
    if (model_->EditingRow() < 0) {
        if (d->GetState() == TOEDataSet::dsInsert)
            model_->AddNewRecordRow();
        else
            model_->Reset();  // rows came since the grid last read them
    }
    model_->SetEditing(true);
    const int row = model_->EditingRow();
    filling_ = false;
    UpdateEditingRow();
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // editColumn_ names the field to start in; an unknown name falls back to the first column.
    int column = ColumnOf(editColumn_);
    if (column < 0) column = 0;
    // Model rows are mapped to view positions because the proxy may have sorted them.
    const QModelIndex at = sorter_->mapFromSource(model_->index(row, column));
    filling_ = true;
    setCurrentIndex(at);
    filling_ = false;
    scrollTo(at);
    // Focus is taken and an editor opened only in a visible, enabled grid.
    if (isVisible() && isEnabled()) {
        setFocus();
        if (columns_.value(column).Editable) edit(at);
    }
}

void TDataGrid::UpdateEditingRow() {
    // Without an active source there is no row to refresh.
    if (!source_ || !source_->Active()) return;
    model_->RowChanged(model_->EditingRow());
}

void TDataGrid::SelectCurrent() {
    TOEDataSet* d = source_ && source_->Active() ? source_->DataSet() : nullptr;
    const int row = d ? CurrentViewRow() : -1;
    filling_ = true;
    if (row >= 0) {
        // Keeps the current column; an invalid current index gives -1, which qMax turns into 0.
        const QModelIndex at = sorter_->index(row, qMax(0, currentIndex().column()));
        setCurrentIndex(at);
        scrollTo(at);
    } else {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    }
    filling_ = false;
}

int TDataGrid::CurrentViewRow() const {
    const int row = model_->CurrentRow();
    // Example: model row 3 sorted to view row 0 returns 0; no current record gives -1.
    return row < 0 ? -1 : sorter_->mapFromSource(model_->index(row, 0)).row();
}

void TDataGrid::RowPicked() {
    if (filling_ || !source_ || !source_->Active()) return;
    if (Editing()) return;  // the edited record stays current
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return;
    // The view row maps to a source row, and RecordOf turns that into a record number.
    const int record = model_->RecordOf(sorter_->mapToSource(current).row());
    TOEDataSet* d = source_->DataSet();
    // An out-of-range record, or the one already current, causes no move and no Notify.
    if (record < 0 || record >= d->RecordCount() || record == d->RecNo()) return;
    d->SetRecNo(record);
    source_->Notify();
}

void TDataGrid::CellEdited(int row, int column, const QString& text) {
    // Ignores edits made while the grid fills, outside editing, or on any row but the edited one.
    if (filling_ || !Editing() || row != model_->EditingRow()) return;
    if (column < 0 || column >= columns_.size() || !columns_[column].Editable) return;
    TField* f = source_->DataSet()->FindField(columns_[column].FieldName);
    if (!f) return;
    try {
        // An emptied cell clears the field instead of setting empty text.
        if (text.isEmpty())
            f->Clear();
        else
            f->SetValue(text);
    } catch (const EDatabaseUsage& e) {
        ui::ShowError(e.Message(), this);
    }
    // Runs after a refused value too.
    source_->Notify();
}

void TDataGrid::Choose(int column) {
    if (!Editing() || column < 0 || column >= choosers_.size() || !choosers_[column]) return;
    TField* f = source_->DataSet()->FindField(columns_[column].FieldName);
    if (!f) return;
    // The chooser gets the grid and the field's current text; an empty result means no choice.
    const QString chosen = choosers_[column](this, f->AsString());
    // Editing is checked again because the edit may have ended while the chooser was open.
    if (chosen.isEmpty() || !Editing()) return;
    f->SetValue(chosen);
    source_->Notify();
}

// Row counts and cell texts are in view order, after sorting.
int TDataGrid::RowCount() const { return sorter_->rowCount(); }

QString TDataGrid::CellText(int row, int column) const {
    return sorter_->index(row, column).data(Qt::DisplayRole).toString();
}

void TDataGrid::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // In browse mode Enter activates the current row; while editing it goes to the table view for
    // the cell editor.
    if (!Editing() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        if (currentIndex().isValid()) Q_EMIT RowActivated();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TDataGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!Editing()) {
        // A browse-mode double click makes the clicked row current and activates it; a click on
        // empty space does nothing.
        const QModelIndex at = indexAt(event->position().toPoint());
        if (at.isValid()) {
            setCurrentIndex(at);
            Q_EMIT RowActivated();
        }
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}
