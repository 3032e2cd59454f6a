// TSEmail: the "Email Systems" window, the mail accounts of the e-mail agent
// (qx_email). "Email System Details" holds the servers and login;
// "Incoming Email Options" the defaults of calls opened from mail, shown
// only while the system is used for incoming mail; "Outgoing Email Options"
// the client notification texts, shown only while it is used for outgoing
// mail. The password is typed into a masked box and never shown in a list.
#pragma once

#include "client/reference/referencewindow.h"
#include "framework/databinding/datasource.h"
#include "framework/navigator/visiblebuttons.h"
#include "platform/odbc/dataset.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class THKWDBReference;
class TLoginContext;
class Tswdbnavigator;

class TSEmail : public TReferenceWindow {
    Q_OBJECT
public:
    TSEmail(TLoginContext& context, TCallWindowHost* host, QWidget* parent = nullptr);
    ~TSEmail() override;

    TOEDataSet TEmailSystems;
    TDataSource EmailSystems;

    Tswdbnavigator* swDBNavigator1;
    QPushButton* SpeedButton1;
    QTabWidget* PageControl1;
    QLineEdit* EdCode;
    QLineEdit* EdSysDesc;
    QLineEdit* EdParam1;
    QLineEdit* EdParam2;
    QLineEdit* EdParam3;
    QLineEdit* EdUserID;
    QLineEdit* EdPassword;
    QCheckBox* DBCBUseForIn;
    QCheckBox* DBCBUseForOut;
    QLineEdit* EdHeaderText;
    THKWDBReference* DefOpenBy;
    THKWDBReference* DefAssign;
    THKWDBReference* DefSever;
    THKWDBReference* DefMajor;
    THKWDBReference* DefMinor;
    QLineEdit* EdAttachDir;
    QPlainTextEdit* MemClsText;
    QComboBox* CbClsEmail;
    QPlainTextEdit* MemActText;
    QComboBox* CbActEmail;

    // Shows the option pages that the two "Use for" boxes switch on.
    void DBCBUseForInClick();
    void DBCBUseForOutClick();
    // The Save checks, before every write: a refused row shows the check's
    // page and focuses its control, and TRecordRuleError carries the message.
    void ValidateSave();
    bool PageShown(const QString& pageName) const;

private:
    void swDBNavigator1Click(TswEventButton button, bool& continueAction);
    void UpdatePages();
    void ShowPage(const QString& pageName);

    TLoginContext& context_;
};
