#include "framework/widgets/datagrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

#include "framework/databinding/datasource.h"
#include "framework/databinding/displayformats.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

namespace {

constexpr int kSortRole = Qt::UserRole;
constexpr int kRecordRole = Qt::UserRole + 1;  // the data set's row (column 0); -2 for a new one
constexpr int kNewRecord = -2;

// The editor of a column with an ellipsis: a line edit and a "..." button.
class TEllipsisEditor : public QWidget {
public:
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
        if (!HasChooser(column)) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* editor = new TEllipsisEditor(parent);
        auto* self = const_cast<TGridDelegate*>(this);
        TDataGrid* grid = grid_;
        connect(editor->Button, &QToolButton::clicked, self, [self, editor, grid, column] {
            // The typed text is kept; the choice is made once the editor is gone.
            Q_EMIT self->commitData(editor);
            Q_EMIT self->closeEditor(editor, QAbstractItemDelegate::NoHint);
            QTimer::singleShot(0, grid, [grid, column] { grid->Choose(column); });
        });
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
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

    std::function<bool(int)> HasChooser;

private:
    TDataGrid* grid_;
};

}  // namespace

TDataGrid::TDataGrid(QWidget* parent) : QTableView(parent) {
    model_ = new QStandardItemModel(this);
    sorter_ = new QSortFilterProxyModel(this);
    sorter_->setSourceModel(model_);
    sorter_->setSortRole(kSortRole);
    setModel(sorter_);
    auto* delegate = new TGridDelegate(this);
    delegate->HasChooser = [this](int column) {
        return column >= 0 && column < choosers_.size() && bool(choosers_[column]);
    };
    setItemDelegate(delegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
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
    connect(model_, &QStandardItemModel::itemChanged, this,
            [this](QStandardItem* item) { CellEdited(item->row(), item->column()); });
}

TDataGrid::~TDataGrid() = default;

void TDataGrid::SetColumns(const QList<TGridColumn>& columns) {
    columns_ = columns;
    choosers_ = QList<TChooser>(columns.size());
    QStringList titles;
    for (const TGridColumn& c : columns_) titles << c.Title;
    model_->setColumnCount(int(columns_.size()));
    model_->setHorizontalHeaderLabels(titles);
    bool stretched = false;
    for (int i = 0; i < columns_.size(); ++i) {
        const int fitted = fontMetrics().horizontalAdvance(columns_[i].Title) + 24;
        if (columns_[i].Width < 0) {
            horizontalHeader()->setSectionResizeMode(i, QHeaderView::Stretch);
            stretched = true;
        } else {
            horizontalHeader()->setSectionResizeMode(i, QHeaderView::Interactive);
            setColumnWidth(i, columns_[i].Width > 0 ? columns_[i].Width : fitted);
        }
    }
    horizontalHeader()->setStretchLastSection(!stretched);
    Rebuild();
}

void TDataGrid::SetChooser(const QString& fieldName, TChooser chooser) {
    const int i = ColumnOf(fieldName);
    if (i >= 0) choosers_[i] = std::move(chooser);
}

void TDataGrid::SetDataSource(TDataSource* source) {
    if (source_) disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &TDataSource::activeChanged, this, &TDataGrid::Rebuild);
        connect(source_, &TDataSource::reread, this, &TDataGrid::Rebuild);
        connect(source_, &TDataSource::scrolled, this, &TDataGrid::SourceChanged);
        connect(source_, &TDataSource::stateChanged, this, &TDataGrid::StateChanged);
        connect(source_, &TDataSource::dataChanged, this, &TDataGrid::SourceChanged);
    }
    wasEditing_ = Editing();
    Rebuild();
}

bool TDataGrid::Editing() const { return source_ && source_->Editing(); }

int TDataGrid::ColumnOf(const QString& fieldName) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString TDataGrid::DisplayText(const TGridColumn& column, const QVariant& value) const {
    if (!value.isValid() || value.isNull()) return QString();
    switch (column.Shown) {
        case TGridColumn::DateTime:
            return FormatDateTime(value.toDateTime());
        case TGridColumn::Date:
            return value.toDateTime().isValid()
                       ? value.toDateTime().toString(DisplayFormats().ShortDateFormat)
                       : QString();
        case TGridColumn::Money:
            return QLocale(QLocale::English).toString(value.toDouble(), 'f', 2);
        case TGridColumn::Number:
            return QString::number(value.toDouble(), 'g', 15);
        case TGridColumn::Text:
            break;
    }
    return value.toString();
}

void TDataGrid::Rebuild() {
    if (Editing() && wasEditing_) {
        UpdateEditingRow();
        return;
    }
    filling_ = true;
    model_->removeRows(0, model_->rowCount());
    TOEDataSet* d = source_ && source_->Active() ? source_->DataSet() : nullptr;
    if (d && d->GetState() == TOEDataSet::dsBrowse) {
        const int saved = d->RecNo();
        QList<TField*> fields;
        for (const TGridColumn& c : columns_) fields << d->FindField(c.FieldName);
        for (int r = 0; r < d->RecordCount(); ++r) {
            d->SetRecNo(r);
            QList<QStandardItem*> items;
            for (int i = 0; i < columns_.size(); ++i) {
                const QVariant value = fields[i] ? fields[i]->Value() : QVariant();
                auto* item = new QStandardItem(DisplayText(columns_[i], value));
                item->setData(value, kSortRole);
                if (columns_[i].Shown == TGridColumn::Money ||
                    columns_[i].Shown == TGridColumn::Number)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                item->setEditable(false);
                items << item;
            }
            if (!items.isEmpty()) items.first()->setData(r, kRecordRole);
            model_->appendRow(items);
        }
        if (saved >= 0) d->SetRecNo(saved);
    }
    filling_ = false;
    SelectCurrent();
}

void TDataGrid::SourceChanged() {
    if (Editing()) {
        UpdateEditingRow();
        return;
    }
    TOEDataSet* d = source_ && source_->Active() ? source_->DataSet() : nullptr;
    if (!d || d->RecordCount() != model_->rowCount() || wasEditing_) {
        wasEditing_ = false;
        Rebuild();
        return;
    }
    SelectCurrent();
}

void TDataGrid::StateChanged() {
    const bool editing = Editing();
    if (editing == wasEditing_) return;
    if (editing) {
        wasEditing_ = true;
        BeginEditing();
    } else {
        wasEditing_ = false;
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        Rebuild();
    }
}

int TDataGrid::EditingModelRow() const {
    TOEDataSet* d = source_ ? source_->DataSet() : nullptr;
    if (!d) return -1;
    const int wanted = d->GetState() == TOEDataSet::dsInsert ? kNewRecord : d->RecNo();
    for (int r = 0; r < model_->rowCount(); ++r) {
        const QStandardItem* item = model_->item(r, 0);
        if (item && item->data(kRecordRole).toInt() == wanted) return r;
    }
    return -1;
}

void TDataGrid::BeginEditing() {
    TOEDataSet* d = source_->DataSet();
    filling_ = true;
    if (EditingModelRow() < 0) {
        QList<QStandardItem*> items;
        for (int i = 0; i < columns_.size(); ++i) items << new QStandardItem;
        if (!items.isEmpty())
            items.first()->setData(d->GetState() == TOEDataSet::dsInsert ? kNewRecord : d->RecNo(),
                                   kRecordRole);
        model_->appendRow(items);
    }
    const int row = EditingModelRow();
    for (int i = 0; i < columns_.size(); ++i)
        if (QStandardItem* item = model_->item(row, i)) item->setEditable(columns_[i].Editable);
    filling_ = false;
    UpdateEditingRow();
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    int column = ColumnOf(editColumn_);
    if (column < 0) column = 0;
    const QModelIndex at = sorter_->mapFromSource(model_->index(row, column));
    filling_ = true;
    setCurrentIndex(at);
    filling_ = false;
    scrollTo(at);
    if (isVisible() && isEnabled()) {
        setFocus();
        if (columns_.value(column).Editable) edit(at);
    }
}

void TDataGrid::UpdateEditingRow() {
    const int row = EditingModelRow();
    if (row < 0 || !source_ || !source_->Active()) return;
    TOEDataSet* d = source_->DataSet();
    filling_ = true;
    for (int i = 0; i < columns_.size(); ++i) {
        const TField* f = d->FindField(columns_[i].FieldName);
        const QVariant value = f ? f->Value() : QVariant();
        if (QStandardItem* item = model_->item(row, i)) {
            const QString text = DisplayText(columns_[i], value);
            if (item->text() != text) item->setText(text);
            item->setData(value, kSortRole);
        }
    }
    filling_ = false;
}

void TDataGrid::SelectCurrent() {
    TOEDataSet* d = source_ && source_->Active() ? source_->DataSet() : nullptr;
    const int row = d ? CurrentViewRow() : -1;
    filling_ = true;
    if (row >= 0) {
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
    TOEDataSet* d = source_ && source_->Active() ? source_->DataSet() : nullptr;
    if (!d) return -1;
    const int wanted = d->GetState() == TOEDataSet::dsInsert ? kNewRecord : d->RecNo();
    for (int r = 0; r < sorter_->rowCount(); ++r)
        if (sorter_->index(r, 0).data(kRecordRole).toInt() == wanted) return r;
    return -1;
}

void TDataGrid::RowPicked() {
    if (filling_ || !source_ || !source_->Active()) return;
    if (Editing()) return;  // the edited record stays current
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return;
    const int record = sorter_->index(current.row(), 0).data(kRecordRole).toInt();
    TOEDataSet* d = source_->DataSet();
    if (record < 0 || record >= d->RecordCount() || record == d->RecNo()) return;
    d->SetRecNo(record);
    source_->Notify();
}

void TDataGrid::CellEdited(int row, int column) {
    if (filling_ || !Editing() || row != EditingModelRow()) return;
    if (column < 0 || column >= columns_.size() || !columns_[column].Editable) return;
    TField* f = source_->DataSet()->FindField(columns_[column].FieldName);
    if (!f) return;
    const QString text = model_->item(row, column)->text();
    try {
        if (text.isEmpty())
            f->Clear();
        else
            f->SetValue(text);
    } catch (const EDatabaseUsage& e) {
        ui::ShowError(e.Message(), this);
    }
    source_->Notify();
}

void TDataGrid::Choose(int column) {
    if (!Editing() || column < 0 || column >= choosers_.size() || !choosers_[column]) return;
    TField* f = source_->DataSet()->FindField(columns_[column].FieldName);
    if (!f) return;
    const QString chosen = choosers_[column](this, f->AsString());
    if (chosen.isEmpty() || !Editing()) return;
    f->SetValue(chosen);
    source_->Notify();
}

int TDataGrid::RowCount() const { return sorter_->rowCount(); }

QString TDataGrid::CellText(int row, int column) const {
    return sorter_->index(row, column).data(Qt::DisplayRole).toString();
}

void TDataGrid::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (!Editing() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        if (currentIndex().isValid()) Q_EMIT RowActivated();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TDataGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!Editing()) {
        const QModelIndex at = indexAt(event->position().toPoint());
        if (at.isValid()) {
            setCurrentIndex(at);
            Q_EMIT RowActivated();
        }
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}
