// TCloseCall: the "Close Call" dialog. It closes one call: stores the
// resolution, the close date and status "C", records the "CLOSE" action,
// charges the call's SLAs one incident and the call's action cost, queues the
// closure e-mail to the contact and, as the settings row says, adds the
// problem and the resolution to the knowledge base. Everything is written in
// one transaction (the caller's, when one is open): a refused or failed close
// writes nothing, and a call that is no longer open is never closed again.
//
// It is opened by ShowCloseCallDialog (closecall.h), which either shows it
// modally or presses its "Close Call" button without showing it.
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
#include <stdexcept>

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

// A close refused for its input or for the state of the call; the message is
// meant for the user.
class ECloseCall : public std::runtime_error {
public:
    explicit ECloseCall(const QString& message);
    QString Message() const { return message_; }

private:
    QString message_;
};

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

    // The close. Throws ECloseCall when the input is refused or the call is
    // not open, EOdbcError on a database error; nothing is written then. On
    // success the dialog's result is Accepted.
    void btCloseCallClick();

    // Knowledge-base codes: with option "P" and the box ticked the typed code
    // must be given and new; with "A" a new random code is drawn.
    void CheckStdProbKey();
    void CheckStdReslKey();
    bool StdProbCodeUnique(const QString& code);
    bool StdReslCodeUnique(const QString& code);
    // A whole number from 0 to 99,999,998 in decimal digits.
    static QString GenerateRandomKey();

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
    void CheckKey(const QString& option, QCheckBox* box, QLineEdit* edit, const QString& table,
                  const QString& what);
    bool CodeUnique(const QString& table, const QString& code);
    void WriteClose();

    THdbc& db_;
    QWidget* knowledgeBase_;
    QString emailOption_ = QStringLiteral("N");
    QString contactCode_;
    QString clientCode_;
    QString typeMajor_;
    QString typeMinor_;
    bool lengthsSet_ = false;
};
