#include "framework/databinding/widgets/uppercase.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// Turns the text upper case before the editor takes it, so that whoever
// listens to the editor sees the upper-case text.
class TUpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

void KeepUpperCase(QLineEdit* edit) { edit->setValidator(new TUpperCaseValidator(edit)); }
