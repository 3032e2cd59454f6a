/*
 * Passes the three password boxes to ChangeOwnPassword for the logged-in user's code and turns its
 * result into either an error message or the window closing. The save button is connected through
 * ConnectReporting, and the other button only closes the window.
 */
#include "client/users/widgets/chgpword.h"

#include "client/users/passwordchange.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/login/logincontext.h"
#include "platform/ui/messages.h"

TfrmChangePassword::TfrmChangePassword(TLoginContext& context, QWidget* parent)
    : TModuleWindow(context, nullptr, parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setupUi(this);
    SetFixedFrame(true);
    ConnectReporting(SBSave, &QPushButton::clicked, this, &TfrmChangePassword::SBSaveClick);
    connect(SpeedButton4, &QPushButton::clicked, this, &TfrmChangePassword::SpeedButton4Click);
}

TfrmChangePassword::~TfrmChangePassword() { DeleteControls(); }

// The current-password box gets focus the first time the window shows.
void TfrmChangePassword::FirstShow() { edoldpass->setFocus(); }

void TfrmChangePassword::SBSaveClick() {
    const TPasswordChange result =
        ChangeOwnPassword(Context().Db(), Context().UserCode, edoldpass->text(), ednewpass->text(),
                          edconfnewpas->text());
    // WrongPassword and Mismatch show a message and return, leaving the window and its boxes
    // untouched. Changed and NoSuchUser both close the window, and NoSuchUser does so without a
    // message.
    switch (result) {
        case TPasswordChange::WrongPassword:
            ui::ShowError(QStringLiteral("Your current password is incorrect"), this);
            return;
        case TPasswordChange::Mismatch:
            ui::ShowError(QStringLiteral("Password does not match verification password"), this);
            return;
        case TPasswordChange::Changed:
        case TPasswordChange::NoSuchUser:
            close();
            return;
    }
}

void TfrmChangePassword::SpeedButton4Click() { close(); }
