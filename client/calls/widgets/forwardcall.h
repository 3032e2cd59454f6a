// TForwardCall: the "Forward Call" dialog. It lists the support users a
// call may be forwarded to (with their load, presence and skill for the
// call's type, as the settings row asks), asks about the chosen user's
// absence, and forwards the call: the new assignee and a "FORWARD" action,
// written through the call window as one save.
//
//   TForwardCall d(context, *callWindow, host, callWindow);
//   if (d.exec() == QDialog::Accepted) callWindow->RefreshCall();
#pragma once

#include <QDialog>
#include <memory>

#include "client/calls/forwardcandidates.h"
#include "ui_forwardcall.h"

class TCallEntry;
class TCallWindowHost;
class TLoginContext;

class TForwardCall : public QDialog, public Ui::TForwardCall {
    Q_OBJECT
public:
    TForwardCall(TLoginContext& context, TCallEntry& call, TCallWindowHost* host,
                 QWidget* parent = nullptr);
    ~TForwardCall() override;

    void FormShow();
    void rgUsersClick();
    // A choice of the users' group became the chosen one (on) or not.
    void UsersChoiceToggled(bool on);
    void PopMemTable();
    void sbForwardClick();
    void sbCancelClick();

    // The columns of the list.
    enum Column {
        Surname,
        Firstname,
        OpenCalls,
        OpenCallsOfType,
        LoggedIn,
        SkillRating,
        SkillComment,
        ColumnCount
    };

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString SelectedUser() const;

    TLoginContext& context_;
    TCallEntry& call_;
    TCallWindowHost* host_;
    TForwardSettings settings_;
    std::unique_ptr<TForwardCandidates> candidates_;
    QString minorType_;
    QString assignee_;
    bool shown_ = false;
};
