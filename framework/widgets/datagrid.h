// TDataGrid: a grid of the rows of a data source, one column per field. The
// grid's current row follows the data set's and moves it when the user picks
// another row; a click on a title sorts by that column. In browse state the
// grid is read-only and a double click or Enter reports the row
// (RowActivated). Cells are read from the data set's rows as they are shown,
// so a large result costs no copy. While the data set edits or inserts a record, that row's
// editable columns can be typed into (the edit column gets the cursor), and a
// column may offer an ellipsis button that picks its value.
//
//   grid->SetColumns({{"act_date", "Date/Time", 120, TGridColumn::DateTime},
//                     {"act_coment", "Comments", 200}});
//   grid->SetDataSource(&actions);
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <functional>

class QSortFilterProxyModel;
class TDataSetModel;
#include "framework/databinding/datasource.h"
#include "framework/widgets/gridcolumn.h"

class TDataGrid : public QTableView {
    Q_OBJECT
public:
    // Returns the chosen value, or an empty text when the user cancelled.
    using TChooser = std::function<QString(QWidget* parent, const QString& current)>;

    explicit TDataGrid(QWidget* parent = nullptr);
    ~TDataGrid() override;

    void SetColumns(const QList<TGridColumn>& columns);
    const QList<TGridColumn>& Columns() const { return columns_; }
    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return source_; }
    // The column that gets the cursor when a record is edited or inserted.
    void SetEditColumn(const QString& fieldName) { editColumn_ = fieldName; }
    // An ellipsis button in the column's editor.
    void SetChooser(const QString& fieldName, TChooser chooser);

    // What the grid shows, in its current (sorted) order.
    int RowCount() const;
    QString CellText(int row, int column) const;
    // The view row of the data set's current record, or -1.
    int CurrentViewRow() const;

    // Reads the rows again from the data set.
    void Rebuild();
    // Runs the column's chooser for the row being edited.
    void Choose(int column);

Q_SIGNALS:
    // Double click or Enter on a row while the data set is browsing.
    void RowActivated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool Editing() const;
    void SourceChanged();
    void StateChanged();
    void UpdateEditingRow();
    void SelectCurrent();
    void RowPicked();
    void CellEdited(int row, int column, const QString& text);
    void BeginEditing();
    int ColumnOf(const QString& fieldName) const;

    QList<TGridColumn> columns_;
    QList<TChooser> choosers_;
    QPointer<TDataSource> source_;
    TDataSetModel* model_;
    QSortFilterProxyModel* sorter_;
    QString editColumn_;
    bool filling_ = false;
    bool wasEditing_ = false;
};
