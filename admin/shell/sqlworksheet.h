// TfrmSQL: the SQL worksheet. The statement typed into the memo goes to the
// database exactly as typed; rows it returns fill the grid and the status
// bar counts them, a statement without rows (an UPDATE) just runs, and an
// error shows the driver's message. F9 released in the memo, the grid or on
// the button runs it as Execute does.
//
//   TfrmSQL sheet(data.Hdbc1, mainWindow);
//   sheet.Memo1->setPlainText("select * from qxusers");
//   sheet.btnExecuteClick();        // status: "1 rows returned"
#pragma once

#include <QDialog>
#include <memory>

#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStatusBar;
class TDataGrid;
class THdbc;
namespace Ui {
class TfrmSQL;
}

namespace quenadmin {

class TfrmSQL : public QDialog {
    Q_OBJECT
public:
    TfrmSQL(THdbc& db, QWidget* parent = nullptr);
    ~TfrmSQL() override;

    void btnExecuteClick();
    // The status bar's text.
    QString StatusText() const;

    TOEDataSet OEQuery1;
    TDataSource DataSource1;

    QPlainTextEdit* Memo1;
    QSplitter* Splitter1;
    TDataGrid* DBGrid1;
    QStatusBar* StatusBar1;
    QPushButton* btnExecute;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmSQL> form_;
};

}  // namespace quenadmin
