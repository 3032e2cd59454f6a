// Tfrmprogress: quenadmin's progress window. Creation and moving of
// databases, structure verification and the table utilities report into it
// while they run (TProgressReport): the table in work, a bar of tables done,
// a bar of the current table's rows in per cent, and two lists of findings
// and statements. A run shows it, modal in place of the window the run came
// from, which hides itself meanwhile; its OK hides it and shows that window
// again.
//
//   progress.ReturnTo(upsizeWindow);
//   upsizeWindow->hide();
//   progress.BeginRun(" Creating Table Structures on Target Database ", tables.size());
//   ...
//   progress.FinishRun();          // the user reads the lists, then OK
#pragma once

#include <QDialog>
#include <QPointer>

#include "admin/shell/progressreport.h"
#include "ui_progresswindow.h"

namespace quenadmin {

class Tfrmprogress : public QDialog, public TProgressReport, public Ui::Tfrmprogress {
    Q_OBJECT
public:
    explicit Tfrmprogress(QWidget* parent = nullptr);

    // TProgressReport. BeginRun shows the window; every change is painted at
    // once, as runs work without returning to the event loop.
    void BeginRun(const QString& caption, int tableCount) override;
    void BeginTable(const QString& table) override;
    void RowPercent(int percent) override;
    void TableDone() override;
    void AddError(const QString& line) override;
    void AddCommand(const QString& sql) override;
    void FinishRun() override;
    void ReturnTo(QWidget* window) override { ReturnForm = window; }

    // OK: hides the window and shows ReturnForm.
    void btnOKClick();

    QPointer<QWidget> ReturnForm;

public Q_SLOTS:
    // The window has no close box: only OK puts it away.
    void reject() override {}
};

}  // namespace quenadmin
