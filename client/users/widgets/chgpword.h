// TfrmChangePassword: "Change Password", where the logged-in user replaces
// the own password after giving the current one.
#pragma once

#include "framework/forms/widgets/modulewindow.h"
#include "ui_chgpword.h"

class TfrmChangePassword : public TModuleWindow, public Ui::TfrmChangePassword {
    Q_OBJECT
public:
    explicit TfrmChangePassword(TLoginContext& context, QWidget* parent = nullptr);
    ~TfrmChangePassword() override;

    // "Change and Exit": an error leaves the window open with the boxes as typed.
    void SBSaveClick();
    void SpeedButton4Click();

protected:
    void FirstShow() override;
};
