/*
 * Runs the memo's text on the given connection through OEQuery1 and shows any result in the grid
 * by way of DataSource1. Each run clears the status bar and closes the previous result first. A
 * statement with rows sets the grid's columns and the row count in the status bar; one without
 * rows leaves the grid with no columns. F9 is caught by one event filter installed on the memo,
 * the grid and the button, so it works whichever of them has focus.
 */
#include "admin/shell/sqlworksheet.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>

#include "framework/widgets/datagrid.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"
#include "ui_sqlworksheet.h"

namespace quenadmin {

TfrmSQL::TfrmSQL(THdbc& db, QWidget* parent)
    : QDialog(parent),
      OEQuery1(&db),
      DataSource1(&OEQuery1),
      form_(std::make_unique<Ui::TfrmSQL>()) {
    form_->setupUi(this);
    Memo1 = form_->Memo1;
    Splitter1 = form_->Splitter1;
    DBGrid1 = form_->DBGrid1;
    StatusBar1 = form_->StatusBar1;
    btnExecute = form_->btnExecute;
    // The grid gets twice the memo's share of any extra space in the splitter.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 2);
    DBGrid1->SetDataSource(&DataSource1);
    connect(btnExecute, &QPushButton::clicked, this, &TfrmSQL::btnExecuteClick);
    for (QWidget* w : {static_cast<QWidget*>(Memo1), static_cast<QWidget*>(DBGrid1),
                       static_cast<QWidget*>(btnExecute)})
        w->installEventFilter(this);
}

TfrmSQL::~TfrmSQL() = default;

QString TfrmSQL::StatusText() const { return StatusBar1->currentMessage(); }

void TfrmSQL::btnExecuteClick() {
    StatusBar1->clearMessage();
    // The previous result is closed before the new statement runs, whether that statement then
    // succeeds or throws.
    DataSource1.Close();
    try {
        // As typed: the worksheet has no parameters to give, and a server's
        // own syntax ("select 1::int") must reach it unchanged.
        OEQuery1.SetRawSQL(Memo1->toPlainText());
        // OpenIfResult tells whether the statement produced rows; FieldCount and RecordCount are
        // read only in that case.
        const bool rows = OEQuery1.OpenIfResult();
        QList<TGridColumn> columns;
        for (int i = 0; rows && i < OEQuery1.FieldCount(); ++i) {
            const QString name = OEQuery1.Fields(i).FieldName();
            columns.append({name, name});
        }
        DBGrid1->SetColumns(columns);
        // Notified after the columns are set, so the grid shows the new result under its new
        // columns.
        DataSource1.Notify();
        if (rows)
            StatusBar1->showMessage(QStringLiteral("%1 rows returned").arg(OEQuery1.RecordCount()));
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), this);
    }
}

bool TfrmSQL::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only a release that is not auto-repeated runs the statement, so holding F9 down runs it
        // once; the event is consumed and goes no further.
        if (key->key() == Qt::Key_F9 && !key->isAutoRepeat()) {
            btnExecuteClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quenadmin
