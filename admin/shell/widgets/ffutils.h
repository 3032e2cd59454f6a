// Tfrmffutils: the window that packs, zaps or reindexes the tables of a
// desktop data area. The user flags the tables; OK hands them to
// TDesktopTableRun, which reports into the progress window. Every run ends
// quenadmin: the next login checks the indexes again.
//
//   Tfrmffutils w(data.Hdbc1, progress, [] { QCoreApplication::quit(); });
//   w.Operation = "Zap";
//   w.exec();
#pragma once

#include <QDialog>
#include <functional>

#include "ui_ffutils.h"

class QShowEvent;
class THdbc;
class TProgressReport;

class Tfrmffutils : public QDialog, public Ui::Tfrmffutils {
    Q_OBJECT
public:
    Tfrmffutils(THdbc& hdbc1, TProgressReport& progress, std::function<void()> endProgram,
                QWidget* parent = nullptr);

    QString Operation = QStringLiteral("Pack");  // "Pack", "Zap" or "Reindex"; set before showing

    void FormShow();
    void Button1Click();  // OK: the run, then quenadmin ends
    void Button2Click();  // clear every flag
    void Button3Click();  // flag every table
    void Button4Click();  // close

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillTables();

    THdbc& hdbc1_;
    TProgressReport& progress_;
    std::function<void()> endProgram_;
};
