// TCloseCall: the "Close Call" dialog. It gathers a close of one call (the
// resolution, the close date, the closure e-mail and, as the settings row
// says, the knowledge-base entries) into a TCloseCallRequest and hands it to
// CloseCall (calls/callclosing.h), which writes it all or nothing.
//
// It is shown by ShowCloseCallDialog (closecall.h).
//
//   TCloseCall dlg(db);
//   dlg.CallNumber = 1000; dlg.UserCode = "ADMIN";
//   dlg.ProblemOption = "A"; dlg.ResolutionOption = "P";
//   dlg.SetCloseDateTime(now); dlg.SetResolution(text);
//   dlg.SetOptions();
//   dlg.btCloseCallClick();   // throws ECloseCall or EOdbcError on failure
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "framework/calls/callclosing.h"

class QCheckBox;
class QDateEdit;
class QDateTime;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QTimeEdit;
class THdbc;
namespace Ui {
class TCloseCall;
}

class TCloseCall : public QDialog {
    Q_OBJECT
public:
    explicit TCloseCall(THdbc& db, QWidget* parent = nullptr);
    ~TCloseCall() override;

    // Handed over by the opener.
    double CallNumber = 0;
    QString UserCode;
    // qxcontrl.calls_sprb and calls_srsl: "A" always add, "N" never,
    // "P" let the user choose here. Anything else counts as "N".
    QString ProblemOption;
    QString ResolutionOption;

    // Date and time edits; an invalid or zero date-time leaves the date blank.
    void SetCloseDateTime(const QDateTime& value);
    // The resolution; every change of it is copied into Memo2.
    void SetResolution(const QString& text);

    // Loads the call's problem, types and contact, the contact's e-mail option
    // and closure text, and arranges the dialog for the options.
    void SetOptions();

    // The close. Throws ECloseCall when the input is refused (taking the
    // focus to the box to correct) or the call is not open, EOdbcError on a
    // database error; nothing is written then. On success the dialog's
    // result is Accepted.
    void btCloseCallClick();
    // The close the dialog's boxes ask for.
    TCloseCallRequest Request() const;

    // The contact's e-mail option after SetOptions: "A", "O" or "N".
    QString EmailOption() const { return emailOption_; }

    QLabel* lbResolution;
    QPlainTextEdit* EditResolution;
    QLabel* lbDateClose;
    QDateEdit* EditDateClose;
    QLabel* lbTimeClose;
    QTimeEdit* EditTimeClose;
    QCheckBox* CBEmail;
    QLabel* lbEmailMessage;
    QPlainTextEdit* memEmailMess;
    QCheckBox* cbKBAddProb;
    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    QPlainTextEdit* MemoProblemDescription;
    QCheckBox* cbKBAddResl;
    QGroupBox* GroupBox2;
    QLineEdit* Edit2;
    QPlainTextEdit* Memo2;
    QPushButton* btCloseCall;
    QPushButton* btCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void CloseCallPressed();  // the button in the shown dialog
    bool DateIsBlank() const;
    void FocusPart(ECloseCall::TPart part);

    THdbc& db_;
    std::unique_ptr<Ui::TCloseCall> form_;  // the layout, closecalldialog.ui
    QWidget* knowledgeBase_;
    QString emailOption_ = QStringLiteral("N");
    bool lengthsSet_ = false;
};
