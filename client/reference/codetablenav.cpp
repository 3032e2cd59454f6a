#include "client/reference/codetablenav.h"

#include <QLineEdit>
#include <QValidator>

#include "framework/navigator/widgets/swdbnavigator.h"

void SetUpCodeTableNavigator(Tswdbnavigator* navigator, TDataSource* source, const char* eventKey,
                             QWidget* codeControl, QWidget* editFocus) {
    navigator->SetDataSource(source);
    navigator->VisibleButtons().Set(snbRefresh, false);
    navigator->EventKey = QString::fromLatin1(eventKey);
    navigator->ValidateForm = true;
    navigator->AuditEvents = true;
    navigator->CheckUserRights = true;
    navigator->DoRefCheckOnDelete = true;
    navigator->PrimaryKeyControl = codeControl;
    navigator->FocusControlOnInsert = codeControl;
    navigator->FocusControlOnEdit = editFocus;
}

namespace {

// Turns what is typed into upper case before the box takes it.
class TUpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

void ForceUpperCase(QLineEdit* edit) { edit->setValidator(new TUpperCaseValidator(edit)); }
