// TSEmail: the "Email Systems" window, the mail accounts of the e-mail agent
// (qx_email). "Email System Details" holds the servers and login;
// "Incoming Email Options" the defaults of calls opened from mail, shown
// only while the system is used for incoming mail; "Outgoing Email Options"
// the client notification texts, shown only while it is used for outgoing
// mail. The password is typed into a masked box and never shown in a list.
// The rows and save checks are in emailsystemrules.h.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "framework/navigator/visiblebuttons.h"
#include "platform/odbc/dataset.h"
#include "ui_email.h"

class TSEmail : public TModuleWindow, public Ui::TSEmail {
    Q_OBJECT
public:
    TSEmail(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TSEmail() override;

    TOEDataSet TEmailSystems;
    TDataSource EmailSystems;

    // Shows the option pages that the two "Use for" boxes switch on.
    void DBCBUseForInClick();
    void DBCBUseForOutClick();
    // The Save checks, before every write: a refused row shows the check's
    // page and focuses its control, and TRecordRuleError carries the message.
    void ValidateSave();
    bool PageShown(const QString& pageName) const;

protected:
    void FirstShow() override;

private:
    void swDBNavigator1Click(TswEventButton button, bool& continueAction);
    void SetUpEditors();
    void SetUpLookups();
    void UpdatePages();
    void ShowPage(const QString& pageName);
};
