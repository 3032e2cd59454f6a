/*
 * Serves a data set's stored rows to a table view without copying them. FindFields maps each grid
 * column to a field index, Reset fixes the row count, and data() reads each cell through Value
 * only when the view asks for it. A record being inserted is one extra row at index rows_. flags()
 * allows typing only on the editing row while SetEditing is on, and setData hands the typed text
 * to Edited.
 */
#include "framework/widgets/datasetmodel.h"

#include <QDateTime>
#include <QLocale>

#include "framework/databinding/displayformats.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"

TDataSetModel::TDataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void TDataSetModel::SetColumns(const QList<TGridColumn>& columns) {
    beginResetModel();
    columns_ = columns;
    FindFields();
    endResetModel();
}

void TDataSetModel::SetDataSource(TDataSource* source) { source_ = source; }

// An absent or inactive source gives no data set, so every reader below treats it as an empty
// table.
TOEDataSet* TDataSetModel::DataSet() const {
    return source_ && source_->Active() ? source_->DataSet() : nullptr;
}

// Rebuilds fields_ in column order. A column whose field is not found, or any column when there is
// no data set, gets -1, and Value returns nothing for it.
void TDataSetModel::FindFields() {
    fields_.clear();
    TOEDataSet* d = DataSet();
    for (const TGridColumn& c : columns_) {
        const TField* f = d ? d->FindField(c.FieldName) : nullptr;
        fields_ << (f ? f->Index() : -1);
    }
}

// Also drops the new-record row and the editing flag, because the count taken here covers only
// stored rows.
void TDataSetModel::Reset() {
    beginResetModel();
    TOEDataSet* d = DataSet();
    rows_ = d ? d->RecordCount() : 0;
    newRow_ = false;
    editing_ = false;
    FindFields();
    endResetModel();
}

// The added row's index is the stored count; with 5 stored rows it becomes row 5. A second call
// adds nothing.
void TDataSetModel::AddNewRecordRow() {
    if (newRow_) return;
    beginInsertRows(QModelIndex(), rows_, rows_);
    newRow_ = true;
    endInsertRows();
}

int TDataSetModel::EditingRow() const {
    const TOEDataSet* d = DataSet();
    return d && d->Editing() ? CurrentRow() : -1;
}

// In insert state the current record is the added row if there is one, else -1. Otherwise RecNo
// must lie in 0..rows_-1, so a record past the count taken at the last reset gives -1.
int TDataSetModel::CurrentRow() const {
    TOEDataSet* d = DataSet();
    if (!d) return -1;
    if (d->GetState() == TOEDataSet::dsInsert) return newRow_ ? rows_ : -1;
    return d->RecNo() >= 0 && d->RecNo() < rows_ ? d->RecNo() : -1;
}

// Only row rows_, and only while the new row exists, maps to kNewRecord; every other row passes
// through unchanged.
int TDataSetModel::RecordOf(int row) const { return newRow_ && row == rows_ ? kNewRecord : row; }

// Skips rows outside the model and a model with no columns, where the last column index would be
// -1.
void TDataSetModel::RowChanged(int row) {
    if (row < 0 || row >= rowCount() || columns_.isEmpty()) return;
    Q_EMIT dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_ + (newRow_ ? 1 : 0);
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant TDataSetModel::Value(int row, int column) const {
    TOEDataSet* d = DataSet();
    const int field = fields_.value(column, -1);
    // A field index past FieldCount, left from an earlier FindFields, yields no value instead of
    // reading out of range.
    if (!d || field < 0 || field >= d->FieldCount()) return QVariant();
    // The record being edited or inserted shows what has been typed.
    if (row == EditingRow()) return d->CurrentValue(field);
    // A row at or past rows_ that is not the editing row has no stored values to read.
    if (row >= rows_) return QVariant();
    return d->RowValue(row, field);
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= columns_.size()) return QVariant();
    const TGridColumn& column = columns_[index.column()];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return DisplayText(column, Value(index.row(), index.column()));
        // The unformatted value, so rows can be compared by value rather than by their shown text.
        case kSortRole:
            return Value(index.row(), index.column());
        case kRecordRole:
            return RecordOf(index.row());
        case Qt::TextAlignmentRole:
            if (column.Shown == TGridColumn::Money || column.Shown == TGridColumn::Number)
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return QVariant();
        default:
            return QVariant();
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < columns_.size())
        return columns_[section].Title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Only the editable columns of the editing row become editable, and only while SetEditing(true) is
// in force.
Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editing_ && index.isValid() && index.row() == EditingRow() &&
        columns_.value(index.column()).Editable)
        f |= Qt::ItemIsEditable;
    return f;
}

// Checking flags() makes a write to any other cell fail. The model stores nothing itself: it
// passes the text to Edited and repaints the row, which then rereads CurrentValue.
bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    if (Edited) Edited(index.row(), index.column(), value.toString());
    RowChanged(index.row());
    return true;
}

QString TDataSetModel::DisplayText(const TGridColumn& column, const QVariant& value) {
    // Null or invalid values show as empty text in every format.
    if (!value.isValid() || value.isNull()) return QString();
    switch (column.Shown) {
        case TGridColumn::DateTime:
            return FormatDateTime(value.toDateTime());
        case TGridColumn::Date:
            return value.toDateTime().isValid()
                       ? value.toDateTime().toString(DisplayFormats().ShortDateFormat)
                       : QString();
        case TGridColumn::Money:
            // Grouped with two decimals, so 1234.5 shows as "1,234.50".
            return QLocale(QLocale::English).toString(value.toDouble(), 'f', 2);
        case TGridColumn::Number:
            // Up to 15 significant digits, so 0.1 shows as "0.1" and 1e20 as "1e+20".
            return QString::number(value.toDouble(), 'g', 15);
        case TGridColumn::Text:
            break;
    }
    return value.toString();
}
