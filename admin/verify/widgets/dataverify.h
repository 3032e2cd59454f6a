// Tdataverify: the window that checks the logged-in database against its
// data dictionary. It gathers the checks, the fix method, the files and the
// tables to verify; TDataVerify does the run and reports into the progress
// window, which shows this window again.
#pragma once

#include <QDialog>
#include <memory>

#include "ui_dataverify.h"

class TDataVerify;
class TLoginContext;
class TProgressReport;

class Tdataverify : public QDialog, public Ui::Tdataverify {
    Q_OBJECT
public:
    // connectString: the login's, for the run's own schema connection.
    Tdataverify(TLoginContext& context, const QString& connectString, TProgressReport& progress,
                QWidget* parent = nullptr);
    ~Tdataverify() override;

    void FormCreate();
    void Button1Click();  // OK: the run
    void Button2Click();  // clear every verify flag
    void Button3Click();  // set every verify flag
    void Button4Click();  // Cancel
    void cbFixProblemsClick();
    void cbSQLLogButtonClick();
    void cblogfileButtonClick();

private:
    void FillTables();

    TLoginContext& context_;
    QString connectString_;
    TProgressReport& progress_;
    std::unique_ptr<TDataVerify> verify_;
};
