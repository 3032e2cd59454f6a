/*
 * Shows the change-password form and hands its three boxes to ChangeOwnPassword, then turns each
 * result into an error message or closes the window. The layout comes from the generated Ui class,
 * and the save and cancel buttons are wired in the constructor.
 */
#include "client/users/chgpword.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "client/users/modulewindow.h"
#include "client/users/passwordchange.h"
#include "framework/login/logincontext.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/ui/messages.h"
#include "ui_chgpword.h"

TfrmChangePassword::TfrmChangePassword(TLoginContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    // Closing destroys the widget, so it must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    // The generated form object is local and only the widget pointers it made are kept; setupUi
    // makes those widgets children of this window.
    Ui::TfrmChangePassword form;
    form.setupUi(this);
    SBSave = form.SBSave;
    SpeedButton4 = form.SpeedButton4;
    edoldpass = form.edoldpass;
    ednewpass = form.ednewpass;
    edconfnewpas = form.edconfnewpas;
    connect(SBSave, &QPushButton::clicked, this, &TfrmChangePassword::SBSaveClick);
    connect(SpeedButton4, &QPushButton::clicked, this, &TfrmChangePassword::SpeedButton4Click);
}

TfrmChangePassword::~TfrmChangePassword() = default;

void TfrmChangePassword::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // This runs only on the first show, so later shows keep the fixed frame and leave the focus
    // where it is.
    if (shown_) return;
    shown_ = true;
    FixModuleWindowFrame(this);
    edoldpass->setFocus();
}

void TfrmChangePassword::SBSaveClick() {
    TPasswordChange result;
    try {
        result = ChangeOwnPassword(context_.Db(), context_.UserCode, edoldpass->text(),
                                   ednewpass->text(), edconfnewpas->text());
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), this);
        return;
    }
    switch (result) {
        case TPasswordChange::WrongPassword:
            ui::ShowError(QStringLiteral("Your current password is incorrect"), this);
            return;
        case TPasswordChange::Mismatch:
            ui::ShowError(QStringLiteral("Password does not match verification password"), this);
            return;
        case TPasswordChange::Changed:
        // A missing user row also just closes the window, with no message.
        case TPasswordChange::NoSuchUser:
            close();
            return;
    }
}

void TfrmChangePassword::SpeedButton4Click() { close(); }
