/*
 * Lets the user flag the tables of a desktop data area and runs a Pack, Zap or Reindex on them
 * with TDesktopTableRun. The flags are TDatabaseMove's copy flags; setting or clearing all of them
 * writes to the database and then rebuilds the grid from it. The caption and button texts are
 * built from Operation when the window is shown, so Operation must be set before showing it. OK
 * hides this window, tells the progress window to return to it, runs the operation, then closes
 * and ends the program through endProgram.
 */
#include "admin/shell/widgets/ffutils.h"

#include <QPushButton>
#include <QTableWidget>

#include "admin/shell/desktoptablerun.h"
#include "admin/shell/progressreport.h"
#include "admin/upsize/databasemove.h"
#include "admin/upsize/widgets/tableflaggrid.h"
#include "framework/app/widgets/connectreporting.h"
#include "platform/ui/messages.h"

Tfrmffutils::Tfrmffutils(THdbc& hdbc1, TProgressReport& progress, std::function<void()> endProgram,
                         QWidget* parent)
    : QDialog(parent), hdbc1_(hdbc1), progress_(progress), endProgram_(std::move(endProgram)) {
    setupUi(this);
    ConnectReporting(Button1, &QPushButton::clicked, this, &Tfrmffutils::Button1Click);
    ConnectReporting(Button2, &QPushButton::clicked, this, &Tfrmffutils::Button2Click);
    ConnectReporting(Button3, &QPushButton::clicked, this, &Tfrmffutils::Button3Click);
    ConnectReporting(Button4, &QPushButton::clicked, this, &Tfrmffutils::Button4Click);
}

void Tfrmffutils::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Errors thrown by FormShow are reported by ReportingErrors and do not leave the show event.
    ReportingErrors(this, [this] { FormShow(); });
}

void Tfrmffutils::FormShow() {
    setWindowTitle(Operation + QStringLiteral(" local Tables"));
    Button3->setText(Operation + QStringLiteral(" all tables"));
    Button2->setText(QStringLiteral("Clear %1 Flag from all Tables").arg(Operation));
    FillTables();
}

void Tfrmffutils::FillTables() {
    // Each call reads the current flags from the database again, so the grid shows what Button2
    // and Button3 just wrote.
    FillTableFlagGrid(RxDBGrid1, hdbc1_, TDatabaseMove::CopyFlags(hdbc1_),
                      Operation + QStringLiteral(" data"));
}

void Tfrmffutils::Button2Click() {
    TDatabaseMove::SetAllCopyFlags(hdbc1_, false);
    FillTables();
}

void Tfrmffutils::Button3Click() {
    TDatabaseMove::SetAllCopyFlags(hdbc1_, true);
    FillTables();
}

void Tfrmffutils::Button4Click() { close(); }

void Tfrmffutils::Button1Click() {
    TDesktopTableRun run(hdbc1_, progress_);
    run.Operation = Operation;
    // A Zap empties every flagged table at once, and the move and verify
    // windows flag all of them: asked once.
    if (Operation == QLatin1String("Zap") && !ui::ConfirmOkCancel(run.ZapQuestion(), this)) return;
    // Set before hiding, so the progress window's OK can show this window again after the run.
    progress_.ReturnTo(this);
    hide();
    run.Run();
    ui::ShowInformation(QStringLiteral("All local table index files have been deleted\n"
                                       "Quenrix! QUENADMIN will now terminate\n"
                                       "When you restart Quenrix! all index files will be "
                                       "recreated automatically"),
                        this);
    close();
    // endProgram may be empty; then only this window closes.
    if (endProgram_) endProgram_();
}
