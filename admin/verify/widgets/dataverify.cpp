/*
 * Drives the window that starts a database verify run. The constructor wires the buttons, gives
 * the run object this window and a clock that reads the login context, and fills the table grid.
 * Button1Click gathers the boxes into TVerifyOptions, hides the window and hands the options to
 * TDataVerify::Run. The window is shown again here only when Run returns false. Errors from the
 * run's files or from the database are shown in a box. Buttons 2 and 3 switch every table's flag
 * off or on through TDatabaseMove::SetAllCopyFlags and refill the grid, so the grid follows the
 * stored flags.
 */
#include "admin/verify/widgets/dataverify.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

#include "admin/shell/progressreport.h"
#include "admin/upsize/databasemove.h"
#include "admin/upsize/widgets/tableflaggrid.h"
#include "admin/verify/dataverify.h"
#include "framework/app/clock.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/login/logincontext.h"
#include "platform/odbc/errors.h"
#include "platform/ui/messages.h"

namespace {

// Returns the chosen path, or `current` unchanged when the dialog is cancelled or nothing is
// selected, so cancelling never clears a file that was already named.
QString AskSaveFile(QWidget* parent, const QString& current) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!current.isEmpty()) dialog.selectFile(current);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return current;
    return dialog.selectedFiles().constFirst();
}

}  // namespace

Tdataverify::~Tdataverify() = default;

Tdataverify::Tdataverify(TLoginContext& context, const QString& connectString,
                         TProgressReport& progress, QWidget* parent)
    : QDialog(parent),
      context_(context),
      connectString_(connectString),
      progress_(progress),
      verify_(std::make_unique<TDataVerify>(context.Db(), context.Dialect(), progress)) {
    setupUi(this);
    verify_->Window = this;
    // The clock is read at each call of Now, not once here, so every time stamp of a run is
    // current.
    verify_->Now = [this] { return context_.Clock().Now(); };
    ConnectReporting(Button1, &QPushButton::clicked, this, &Tdataverify::Button1Click);
    ConnectReporting(Button2, &QPushButton::clicked, this, &Tdataverify::Button2Click);
    ConnectReporting(Button3, &QPushButton::clicked, this, &Tdataverify::Button3Click);
    ConnectReporting(Button4, &QPushButton::clicked, this, &Tdataverify::Button4Click);
    connect(cbFixProblems, &QCheckBox::toggled, this, &Tdataverify::cbFixProblemsClick);
    connect(cbSQLLogButton, &QToolButton::clicked, this, &Tdataverify::cbSQLLogButtonClick);
    connect(cblogfileButton, &QToolButton::clicked, this, &Tdataverify::cblogfileButtonClick);
    FormCreate();
}

void Tdataverify::FormCreate() {
    // Fix method 0 is the default, because Button1Click takes 1 only when cbFixOption1 is checked.
    cbFixOption0->setChecked(true);
    cblogfile->clear();
    FillTables();
}

void Tdataverify::FillTables() {
    FillTableFlagGrid(RxDBGrid1, context_.Db(), TDataVerify::Tables(context_.Db()),
                      QStringLiteral("Verify"));
}

// The fix options matter only to the definitions check, which is on exactly when cbFixProblems is
// checked.
void Tdataverify::cbFixProblemsClick() { GroupBox1->setVisible(cbFixProblems->isChecked()); }

void Tdataverify::cbSQLLogButtonClick() { cbSQLLog->setText(AskSaveFile(this, cbSQLLog->text())); }

void Tdataverify::cblogfileButtonClick() {
    cblogfile->setText(AskSaveFile(this, cblogfile->text()));
}

void Tdataverify::Button2Click() {
    TDatabaseMove::SetAllCopyFlags(context_.Db(), false);
    FillTables();
}

void Tdataverify::Button3Click() {
    TDatabaseMove::SetAllCopyFlags(context_.Db(), true);
    FillTables();
}

void Tdataverify::Button4Click() { close(); }

void Tdataverify::Button1Click() {
    TVerifyOptions o;
    o.mandatory = VerifyMandFields->isChecked();
    o.references = VerifyRefInteg->isChecked();
    o.definitions = cbFixProblems->isChecked();
    // Without any of the three checks there is nothing to run, so an error box is shown and the
    // window stays open and unchanged.
    if (!o.AnyCheck()) {
        ui::ShowError(TDataVerify::NoActionText(), this);
        return;
    }
    o.fixMethod = cbFixOption1->isChecked() ? 1 : 0;
    o.fixNow = cbFixNow->isChecked();
    o.sqlFile = cbSQLLog->text();
    o.logFile = cblogfile->text();
    o.haltOnError = cbHalt->isChecked();
    // ReturnTo is set before the window hides, so the progress report has this window to go back
    // to.
    progress_.ReturnTo(this);
    hide();
    try {
        // When Run returns false this window is shown again here. Otherwise it stays hidden for
        // the progress report to handle.
        if (!verify_->Run(o, connectString_)) show();
    } catch (const EVerifyFile& e) {
        ui::ShowError(e.Text(), this);
    } catch (const EOdbcError& e) {
        ui::ShowError(e.Message(), this);
    }
    // The grid is refilled after every outcome, including the caught errors.
    FillTables();
}
