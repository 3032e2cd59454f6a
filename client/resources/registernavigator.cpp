/*
 * Applies the settings that every resource register navigator shares, and gives code editors an
 * upper-case validator.
 */
#include "client/resources/registernavigator.h"

#include <QLineEdit>
#include <QValidator>

#include "framework/navigator/widgets/swdbnavigator.h"

namespace {

class TUpperCase : public QValidator {
public:
    using QValidator::QValidator;
    // Upper-cases whatever is typed and accepts it, so no input is ever refused.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

void SetUpRegisterNavigator(Tswdbnavigator* nav, const QString& eventKey, QWidget* owner) {
    {
        // The braces close the Updating guard right after the Refresh button is hidden.
        TVisibleButtons::Updating updating(nav->VisibleButtons());
        nav->VisibleButtons().Set(snbRefresh, false);
    }
    // eventKey differs per register, for example DBMN for manufacturers and RSIT for resources.
    nav->EventKey = eventKey;
    nav->ValidateForm = true;
    nav->AuditEvents = true;
    nav->CheckUserRights = true;
    nav->VirtualLocks = true;
    nav->DoRefCheckOnDelete = true;
    nav->ConfirmChangesOnFormExit = true;
    nav->ProcessFormKeys = true;
    nav->SetOwnerForm(owner);
}

void UpperCaseCode(QLineEdit* editor) { editor->setValidator(new TUpperCase(editor)); }
