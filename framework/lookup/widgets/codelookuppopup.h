// THKWDataPopup: the floating pick list of a code lookup. A grid of the
// other table's rows (a click on a title sorts by that column) and the
// buttons "OK" and "Cancel". OK, Enter or a double click accepts the current
// row; Cancel or Esc closes the list. Either way Closed() follows, with
// RowAccepted telling which.
#pragma once

#include <QFrame>
#include <QList>
#include <QStringList>

class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class TOEDataSet;

class THKWDataPopup : public QFrame {
    Q_OBJECT
public:
    static constexpr int kHeight = 184;
    static constexpr int kGridHeight = 156;
    static constexpr int kButtonWidth = 70;

    explicit THKWDataPopup(QWidget* owner = nullptr);
    ~THKWDataPopup() override;

    // One grid column per title, showing the data set's first titles.size()
    // columns of every row. A width of 0 fits the column to its contents.
    // Sizes the popup: 24 pixels wider than its columns, at least as wide as
    // its two buttons (a single column then fills that width less 23).
    void Fill(TOEDataSet& rows, const QStringList& titles, const QList<int>& widths);

    // Row of the data set under the grid's cursor, or -1.
    int CurrentRow() const;
    void SelectRow(int dataSetRow);

    void Accept();
    void Cancel();
    bool RowAccepted = false;

    QTableView* Grid() const { return grid_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

Q_SIGNALS:
    void Closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* grid_;
    QStandardItemModel* model_;
    QSortFilterProxyModel* sorter_;
    QPushButton* ok_;
    QPushButton* cancel_;
};
