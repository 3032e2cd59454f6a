// TWorksheetGrid: the SQL worksheet's grid. It shows the rows a statement
// returned, each column by its position in the result, so two columns of
// the same name (a join's two "city" columns) each show their own values.
//
//   grid->SetRows({"city", "city"}, {{"Leeds", "York"}});
//   grid->CellText(0, 1);   // "York"
#pragma once

#include <QStringList>
#include <QTableView>
#include <QVector>

class TWorksheetGrid : public QTableView {
    Q_OBJECT
public:
    explicit TWorksheetGrid(QWidget* parent = nullptr);
    ~TWorksheetGrid() override;

    void SetRows(const QStringList& columns, QVector<QStringList> rows);
    void Clear() { SetRows({}, {}); }

    int RowCount() const;
    int ColumnCount() const;
    QString ColumnTitle(int column) const;
    QString CellText(int row, int column) const;

private:
    class Model;
    Model* model_;
};
