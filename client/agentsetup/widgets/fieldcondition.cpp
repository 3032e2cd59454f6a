/*
 * Runs the dialog that edits one field-condition line: a call field from the condition dictionary,
 * an operator and one or two test values. The value editors switch between a plain box, a code
 * lookup and a date picker to suit the field's type, and the second value shows only for between.
 * SBSaveClick turns the values into rule literals, writes them to the line and posts through the
 * navigator. Both saving and reject touch the line only while it is in edit.
 */
#include "client/agentsetup/widgets/fieldcondition.h"

#include "client/agentsetup/conditionrulefields.h"
#include "client/agentsetup/conditionrulevalues.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/databinding/datasource.h"
#include "framework/databinding/inputmask.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/referencelookup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

namespace {

// Type N gets a digit mask below, D and T both count as dates, and every other type, C included,
// is handled as text.
bool IsText(const TDictField& f) {
    return f.field_type != "N" && f.field_type != "D" && f.field_type != "T";
}
bool IsDate(const TDictField& f) { return f.field_type == "D" || f.field_type == "T"; }
bool HasReference(const TDictField& f) { return f.field_type == "C" && !f.ref_table.isEmpty(); }

}  // namespace

TFieldCondition::TFieldCondition(TLoginContext& context, TDataSource* line,
                                 Tswdbnavigator* navigator, QWidget* parent)
    : QDialog(parent), context_(context), line_(line), navigator_(navigator) {
    setupUi(this);

    fields_ = ConditionRuleFields(context_.Db());
    for (const TDictField& f : fields_) RxDBLCCallsFieldName->addItem(f.field_alas, f.code);
    for (const TRuleOperator& o : RuleOperators())
        CBFiltType->addItem(QString::fromLatin1(o.entry), QString::fromLatin1(o.code));
    for (THKWDBReference* r : {RefValue1, RefValue2}) {
        r->SetAllowTyping(true);
        r->Loaded();
    }

    connect(RxDBLCCallsFieldName, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TFieldCondition::RxDBLCCallsFieldNameChange);
    connect(CBFiltType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TFieldCondition::CBFiltTypeChange);
    connect(SBSave, &QPushButton::clicked, this, &TFieldCondition::SBSaveClick);
    connect(SpeedButton4, &QPushButton::clicked, this, &TFieldCondition::SpeedButton4Click);
    FormShow();
}

// Signals are blocked while the first field and operator are chosen, so the change handlers do not
// run, and Updateeditbox is then called once directly. With no fields the field box stays empty
// and every value editor is hidden.
void TFieldCondition::FormShow() {
    const QSignalBlocker fieldsBlocked(RxDBLCCallsFieldName);
    const QSignalBlocker operatorsBlocked(CBFiltType);
    RxDBLCCallsFieldName->setCurrentIndex(fields_.isEmpty() ? -1 : 0);
    CBFiltType->setCurrentIndex(0);
    Updateeditbox();
}

// An alias that is not in the list gives index -1, which clears the box. Signals are not blocked
// here, so a changed index reshapes the editors.
void TFieldCondition::ChooseField(const QString& alias) {
    RxDBLCCallsFieldName->setCurrentIndex(RxDBLCCallsFieldName->findText(alias));
}

void TFieldCondition::ChooseOperator(const QString& entry) {
    CBFiltType->setCurrentIndex(CBFiltType->findText(entry));
}

// The box was filled in the order of fields_, so its index picks the dictionary entry; -1 or an
// index out of range gives null.
const TDictField* TFieldCondition::CurrentField() const {
    const int i = RxDBLCCallsFieldName->currentIndex();
    return i >= 0 && i < fields_.size() ? &fields_[i] : nullptr;
}

bool TFieldCondition::Between() const {
    return CBFiltType->currentData().toString() == QLatin1String(kBetween);
}

void TFieldCondition::RxDBLCCallsFieldNameChange() { Updateeditbox(); }

// When no field is chosen, second is false and the && stops before *f is read.
void TFieldCondition::CBFiltTypeChange() {
    const TDictField* f = CurrentField();
    const bool second = Between() && f;
    lbAnd->setVisible(second);
    EdValue2->setVisible(second && !IsDate(*f) && !HasReference(*f));
    RefValue2->setVisible(second && HasReference(*f));
    DateValue2->setVisible(second && IsDate(*f));
}

// Every editor is first cleared and reset to no mask and the largest length, so nothing from the
// previous field carries over; the chosen field's type then adds a reference set-up, a digit mask
// or a length limit.
void TFieldCondition::Updateeditbox() {
    for (QLineEdit* e : {EdValue1, EdValue2}) {
        e->setInputMask(QString());
        e->setMaxLength(32767);
        e->clear();
    }
    for (THKWDBReference* r : {RefValue1, RefValue2}) r->SetCode(QString());
    for (TNullableDateEdit* d : {DateValue1, DateValue2}) d->SetNull();
    const TDictField* f = CurrentField();
    if (f) {
        if (HasReference(*f)) {
            ReportingErrors(this, [&] {
                for (THKWDBReference* r : {RefValue1, RefValue2}) {
                    SetupReferenceLookup(*f, context_.Db(), *r);
                    r->Loaded();
                    r->SetCode(QString());
                }
            });
        } else if (f->field_type == QLatin1String("N")) {
            // Example: a field of length 5 gives the text 99999;; before translation, and a length
            // of 0 or less still gets one digit.
            const QString mask =
                TranslateInputMask(QString(qMax(1, f->field_len), QLatin1Char('9')) +
                                   QStringLiteral(";; "))
                    .qtMask;
            for (QLineEdit* e : {EdValue1, EdValue2}) e->setInputMask(mask);
        } else if (IsText(*f) && f->field_len > 0) {
            for (QLineEdit* e : {EdValue1, EdValue2}) e->setMaxLength(f->field_len);
        }
    }
    EdValue1->setVisible(f && !IsDate(*f) && !HasReference(*f));
    RefValue1->setVisible(f && HasReference(*f));
    DateValue1->setVisible(f && IsDate(*f));
    CBFiltTypeChange();
}

// Returns the control to focus for value 1 or 2: a lookup's code box, a date picker or a line
// edit. Any number other than 1 picks the second.
QWidget* TFieldCondition::ValueControl(int which) const {
    const TDictField* f = CurrentField();
    if (!f) return nullptr;
    if (HasReference(*f)) return which == 1 ? RefValue1->CodeBox() : RefValue2->CodeBox();
    if (IsDate(*f)) return which == 1 ? DateValue1 : DateValue2;
    return which == 1 ? EdValue1 : EdValue2;
}

// A field must be chosen, since *CurrentField() is read unchecked, and SBSaveClick tests this
// first. Text types are passed as C and N keeps its own type.
QString TFieldCondition::TestValue(int which) const {
    const TDictField& f = *CurrentField();
    if (HasReference(f))
        return RuleLiteral(f.field_type, (which == 1 ? RefValue1 : RefValue2)->Code());
    if (IsDate(f)) return RuleDateLiteral((which == 1 ? DateValue1 : DateValue2)->Value());
    return RuleLiteral(IsText(f) ? QStringLiteral("C") : f.field_type,
                       (which == 1 ? EdValue1 : EdValue2)->text());
}

// Every value is converted before anything is written. An ERuleValue shows its message, focuses
// the editor that failed and leaves the line as it was.
void TFieldCondition::SBSaveClick() {
    const TDictField* f = CurrentField();
    if (!f || !line_ || !line_->Editing()) return;
    QString values[2];
    for (int which : {1, 2}) {
        // Without between the second value is never read, and testval2 is set to null below.
        if (which == 2 && !Between()) break;
        try {
            values[which - 1] = TestValue(which);
        } catch (const ERuleValue& e) {
            ui::ShowError(e.Message(), this);
            if (QWidget* w = ValueControl(which)) w->setFocus();
            return;
        }
    }
    TOEDataSet* d = line_->DataSet();
    d->FieldByName(QStringLiteral("fieldcode")).SetAsString(f->code);
    d->FieldByName(QStringLiteral("opr")).SetAsString(CBFiltType->currentData().toString());
    d->FieldByName(QStringLiteral("testval1")).SetAsString(values[0]);
    if (Between())
        d->FieldByName(QStringLiteral("testval2")).SetAsString(values[1]);
    else
        d->FieldByName(QStringLiteral("testval2")).SetValue(QVariant());
    line_->Notify();
    // When PostAndAudit fails the dialog stays open.
    if (!navigator_->PostAndAudit()) return;
    accept();
}

void TFieldCondition::SpeedButton4Click() { reject(); }

// Cancel, the dialog's close box and Escape all come here, and an open edit of the line is
// cancelled first.
void TFieldCondition::reject() {
    if (line_ && line_->Editing()) line_->Cancel();
    QDialog::reject();
}
