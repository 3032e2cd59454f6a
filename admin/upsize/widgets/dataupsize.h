// Tdataupsize: the window that creates a new database from the logged-in one
// or moves the logged-in database's tables to another data source. It
// gathers the target and the choices; TDatabaseMove does the work and
// reports into the progress window, which shows this window again.
// TabSheet1 lists the tables to copy with their copy flags, TabSheet2 holds
// the new database's password and starting numbers.
#pragma once

#include <QDialog>
#include <memory>

#include "ui_dataupsize.h"

class QShowEvent;
class TDatabaseMove;
class TLoginContext;
class TProgressReport;

class Tdataupsize : public QDialog, public Ui::Tdataupsize {
    Q_OBJECT
public:
    Tdataupsize(TLoginContext& context, TProgressReport& progress, QWidget* parent = nullptr);
    ~Tdataupsize() override;

    bool NewDatabase = false;  // set before the window is shown

    void FormCreate();
    void FormShow();
    void Button1Click();  // OK: the run
    void Button2Click();  // clear every copy flag
    void Button3Click();  // set every copy flag
    void Button4Click();  // Cancel

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillTables();

    TLoginContext& context_;
    TProgressReport& progress_;
    std::unique_ptr<TDatabaseMove> move_;
};
