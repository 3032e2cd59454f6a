// TfrmSQL: the SQL worksheet. The statement typed into the memo goes to the
// database exactly as typed; rows it returns fill the grid and the status
// bar counts them, a statement without rows (an UPDATE) just runs, and an
// error shows the driver's message. F9 released in the memo, the grid or on
// the button runs it as Execute does.
//
// The statement runs off the window's thread (see TStatementRun): while it
// runs the window stays usable, the status says so and Stop cancels it. The
// grid shows at most the first MaxRows rows ("First 10000 rows shown").
//
//   TfrmSQL sheet(data.Hdbc1, mainWindow);
//   sheet.Memo1->setPlainText("select * from qxusers");
//   sheet.btnExecuteClick();        // returns when it ran: "1 rows returned"
#pragma once

#include <QDialog>

#include "platform/odbc/statementrun.h"
#include "ui_sqlworksheet.h"

class THdbc;

namespace quenadmin {

class TfrmSQL : public QDialog, public Ui::TfrmSQL {
    Q_OBJECT
public:
    TfrmSQL(THdbc& db, QWidget* parent = nullptr);
    ~TfrmSQL() override;

    // Runs the memo's statement; returns once it ended or was stopped.
    void btnExecuteClick();
    // Cancels the running statement.
    void btnStopClick();
    // The status bar's text.
    QString StatusText() const;
    bool Running() const { return OEQuery1.Running(); }

    TStatementRun OEQuery1;

    // Closing while a statement runs stops it first.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowResult();

    bool closeWhenStopped_ = false;
};

}  // namespace quenadmin
