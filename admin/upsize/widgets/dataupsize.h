// Tdataupsize: the window that creates a new database from the logged-in one
// or moves the logged-in database's tables to another data source. It
// gathers the target and the choices; TDatabaseMove does the work and
// reports into the progress window, which shows this window again.
#pragma once

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QTabWidget;
class QTableWidget;
class TDatabaseMove;
class TLoginContext;
class TProgressReport;
namespace Ui {
class Tdataupsize;
}

class Tdataupsize : public QDialog {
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

    QComboBox* cbTO;
    QComboBox* cbSQLFlavor;
    QLineEdit* edDBTOUsername;
    QLineEdit* edDBTOPASSWORD;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;  // tables to copy
    QWidget* TabSheet2;  // new database
    QTableWidget* RxDBGrid1;
    QLineEdit* EditPassword;
    QLineEdit* EditPassword2;
    QLineEdit* MaskEdit1;
    QLineEdit* MaskEdit2;
    QLineEdit* MaskEdit3;
    QLineEdit* MaskEdit4;
    QLineEdit* MaskEdit5;
    QPlainTextEdit* Memo1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillTables();

    std::unique_ptr<Ui::Tdataupsize> form_;
    TLoginContext& context_;
    TProgressReport& progress_;
    std::unique_ptr<TDatabaseMove> move_;
};
