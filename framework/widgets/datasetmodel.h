// TDataSetModel: the rows of a data source's data set as a table, one model
// column per grid column. A cell is read from the data set's stored row when
// the view asks for it, so a result of any size costs no more than its rows
// already do; the record being edited shows the values typed so far, and a
// record being inserted is one extra row at the end.
//
// The number of rows is taken when the model is reset (Reset), so a view
// never sees rows come and go between two notifications of the source.
//
//   TDataSetModel model;
//   model.SetColumns(columns);
//   model.SetDataSource(&source);
//   model.Reset();
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <functional>

#include "framework/databinding/datasource.h"
#include "framework/widgets/gridcolumn.h"

class TOEDataSet;

class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kSortRole = Qt::UserRole;        // the field's value
    static constexpr int kRecordRole = Qt::UserRole + 1;  // the data set's row; kNewRecord
    static constexpr int kNewRecord = -2;

    explicit TDataSetModel(QObject* parent = nullptr);

    void SetColumns(const QList<TGridColumn>& columns);
    void SetDataSource(TDataSource* source);

    // Takes the data set's rows afresh (none unless it is open and enabled).
    void Reset();
    // The row of the record being inserted: added at the end, or taken away.
    void AddNewRecordRow();
    bool HasNewRecordRow() const { return newRow_; }
    // Whether the record being edited or inserted takes typing.
    void SetEditing(bool editing) { editing_ = editing; }
    // The model row of the record being edited or inserted, or -1.
    int EditingRow() const;
    // The model row of the data set's current record, or -1.
    int CurrentRow() const;
    // The data set's row shown in a model row; kNewRecord for the inserted one.
    int RecordOf(int row) const;
    // The view repaints the row.
    void RowChanged(int row);

    // A value typed into a cell (the text as typed).
    std::function<void(int row, int column, const QString& text)> Edited;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // How a value shows in a column.
    static QString DisplayText(const TGridColumn& column, const QVariant& value);

private:
    TOEDataSet* DataSet() const;
    QVariant Value(int row, int column) const;
    void FindFields();

    QList<TGridColumn> columns_;
    QPointer<TDataSource> source_;
    QList<int> fields_;  // the data set's field index per column; -1 for none
    int rows_ = 0;       // stored rows taken at the last reset
    bool newRow_ = false;
    bool editing_ = false;
};
