/*
 * Connects one editor widget to one field of a data source's current row. Each static Bind creates
 * a binding parented to the editor, hooks the editor's change signal to Edited, and calls Connect,
 * which ties Refresh to the source's dataChanged and stateChanged signals and fills the editor
 * once. Refresh copies the field into the editor with showing_ set, so the editor signals this
 * raises are ignored. Edited either puts the field's value back (not editing, or forced read-only)
 * or calls WriteToField, which stores the editor's value and calls the source's Notify. The
 * written_ and lastWritten_ pair lets a later Refresh leave the editor as typed while the field
 * still holds what it wrote.
 */
#include "framework/databinding/widgets/fieldbinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "framework/databinding/datasource.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"

namespace {

// An invalid QVariant and a valid null one both count as null.
bool IsNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Two nulls are equal and a null never equals a value; other values compare by their string form,
// so int 5 and the string "5" are the same.
bool Same(const QVariant& a, const QVariant& b) {
    if (IsNull(a) || IsNull(b)) return IsNull(a) && IsNull(b);
    return a.toString() == b.toString();
}

// The text an editor shows for a field's value.
QString ShownText(const TField& f) {
    const QVariant v = f.Value();
    if (IsNull(v)) return QString();
    // Doubles are formatted with up to 15 significant digits in 'g' form rather than through
    // AsString, so 1234.5 shows as "1234.5".
    if (v.metaType().id() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return f.AsString();
}

// An emptied editor stores null, not an empty string.
QVariant TextOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

}  // namespace

// Being a child of the editor is what lets Of find the binding, and it is deleted with the editor.
TFieldBinding::TFieldBinding(QWidget* editor, Kind kind, TDataSource* source,
                             const QString& fieldName)
    : QObject(editor), editor_(editor), kind_(kind), source_(source), fieldName_(fieldName) {}

TFieldBinding* TFieldBinding::Bind(QLineEdit* editor, TDataSource* source, const QString& fieldName,
                                   const QString& editMask) {
    auto* b = new TFieldBinding(editor, Kind::Line, source, fieldName);
    // An empty translated mask leaves the line edit unmasked.
    b->mask_ = TranslateInputMask(editMask);
    if (!b->mask_.IsEmpty()) editor->setInputMask(b->mask_.qtMask);
    // textEdited is raised only by the user, not by the setText that Refresh does.
    connect(editor, &QLineEdit::textEdited, b, &TFieldBinding::Edited);
    b->Connect();
    return b;
}

TFieldBinding* TFieldBinding::Bind(QPlainTextEdit* editor, TDataSource* source,
                                   const QString& fieldName) {
    auto* b = new TFieldBinding(editor, Kind::Plain, source, fieldName);
    // textChanged is also raised by setPlainText in Refresh; showing_ makes Edited ignore that.
    connect(editor, &QPlainTextEdit::textChanged, b, &TFieldBinding::Edited);
    b->Connect();
    return b;
}

TFieldBinding* TFieldBinding::Bind(QComboBox* editor, TDataSource* source,
                                   const QString& fieldName) {
    auto* b = new TFieldBinding(editor, Kind::Combo, source, fieldName);
    // Both signals are needed: one for picking an item, one for typing into an editable combo.
    connect(editor, &QComboBox::currentIndexChanged, b, &TFieldBinding::Edited);
    connect(editor, &QComboBox::editTextChanged, b, &TFieldBinding::Edited);
    b->Connect();
    return b;
}

TFieldBinding* TFieldBinding::Bind(QCheckBox* editor, TDataSource* source, const QString& fieldName,
                                   const QString& checkedValue, const QString& uncheckedValue) {
    auto* b = new TFieldBinding(editor, Kind::Check, source, fieldName);
    b->checked_ = checkedValue;
    b->unchecked_ = uncheckedValue;
    connect(editor, &QCheckBox::clicked, b, [b, editor] {
        // A click decides: the grey (null) state is not offered to the user.
        if (editor->isTristate()) {
            // A click on a tristate box counts as on unless it lands on Unchecked; the grey state
            // is then dropped, so the box has two states until Refresh shows a null again.
            const bool on = editor->checkState() != Qt::Unchecked;
            editor->setTristate(false);
            editor->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
        b->Edited();
    });
    b->Connect();
    return b;
}

TFieldBinding* TFieldBinding::Bind(QSpinBox* editor, TDataSource* source,
                                   const QString& fieldName) {
    auto* b = new TFieldBinding(editor, Kind::Spin, source, fieldName);
    // valueChanged also fires on the setValue in Refresh; the showing_ guard covers it.
    connect(editor, &QSpinBox::valueChanged, b, &TFieldBinding::Edited);
    b->Connect();
    return b;
}

TFieldBinding* TFieldBinding::Bind(TNullableDateEdit* editor, TDataSource* source,
                                   const QString& fieldName) {
    auto* b = new TFieldBinding(editor, Kind::Date, source, fieldName);
    connect(editor, &TNullableDateEdit::valueEdited, b, &TFieldBinding::Edited);
    b->Connect();
    return b;
}

TFieldBinding* TFieldBinding::BindControl(QWidget* control, TDataSource* source,
                                          const QString& fieldName, std::function<void()> refresh,
                                          std::function<bool()> referenceIsValid) {
    auto* b = new TFieldBinding(control, Kind::Control, source, fieldName);
    b->refresh_ = std::move(refresh);
    b->referenceIsValid_ = std::move(referenceIsValid);
    // Giving a referenceIsValid test turns the reference check on; SetReferenceCheck can still
    // change it later.
    b->reference_ = bool(b->referenceIsValid_);
    b->Connect();
    return b;
}

// Without a source no signals are connected, but Refresh still runs once, leaving the editor empty
// and read-only.
void TFieldBinding::Connect() {
    if (source_) {
        connect(source_, &TDataSource::dataChanged, this, &TFieldBinding::Refresh);
        connect(source_, &TDataSource::stateChanged, this, &TFieldBinding::Refresh);
    }
    Refresh();
}

TFieldBinding* TFieldBinding::Of(const QWidget* editor) {
    if (!editor) return nullptr;
    // Only a binding that is a direct child of the editor is found.
    return editor->findChild<TFieldBinding*>(QString(), Qt::FindDirectChildrenOnly);
}

QList<TFieldBinding*> TFieldBinding::InWindow(const QWidget* window, const TOEDataSet* dataSet) {
    QList<TFieldBinding*> out;
    if (!window) return out;
    // findChildren searches the whole tree; bindings whose source or editor is already destroyed
    // are left out.
    for (TFieldBinding* b : window->findChildren<TFieldBinding*>())
        if (b->source_ && b->source_->DataSet() == dataSet && b->editor_) out << b;
    return out;
}

QWidget* TFieldBinding::Editor() const { return editor_; }

TField* TFieldBinding::Field() const {
    if (!source_ || !source_->Active()) return nullptr;
    return source_->DataSet()->FindField(fieldName_);
}

void TFieldBinding::SetReadOnly(bool readOnly) {
    forcedReadOnly_ = readOnly;
    UpdateReadOnly();
}

void TFieldBinding::UpdateReadOnly() {
    if (!editor_) return;
    // Read-only when forced, without a source, outside insert or edit, or when the field is
    // missing.
    const bool ro = forcedReadOnly_ || !source_ || !source_->Editing() || !Field();
    switch (kind_) {
        case Kind::Line:
            static_cast<QLineEdit*>(editor_.data())->setReadOnly(ro);
            break;
        case Kind::Plain:
            static_cast<QPlainTextEdit*>(editor_.data())->setReadOnly(ro);
            break;
        case Kind::Spin:
            static_cast<QSpinBox*>(editor_.data())->setReadOnly(ro);
            break;
        case Kind::Date:
            static_cast<TNullableDateEdit*>(editor_.data())->setReadOnly(ro);
            break;
        case Kind::Combo:
        case Kind::Check:
            // Combo boxes and check boxes are disabled instead, as they have no read-only mode.
            editor_->setEnabled(!ro);
            break;
        case Kind::Control:
            break;  // the control knows its state
    }
}

void TFieldBinding::Refresh() {
    // showing_ also stops a Refresh from re-entering through signals that filling the editor
    // raises.
    if (!editor_ || showing_) return;
    if (kind_ == Kind::Control) {
        if (refresh_) refresh_();
        return;
    }
    TField* f = Field();
    const bool editing = source_ && source_->Editing();
    // Leaving insert or edit forgets what was written, so the next edit starts from the field.
    if (!editing) written_ = false;
    // What the user is typing stays as typed while the field holds it.
    if (f && editing && written_ && Same(f->Value(), lastWritten_)) {
        UpdateReadOnly();
        return;
    }
    written_ = false;
    showing_ = true;
    const QVariant value = f ? f->Value() : QVariant();
    switch (kind_) {
        case Kind::Line: {
            auto* e = static_cast<QLineEdit*>(editor_.data());
            const QString text = f ? ShownText(*f) : QString();
            // With a mask, the editor's value as the mask yields it is compared, and setText is
            // skipped when it already matches.
            const QString shown =
                mask_.IsEmpty() ? e->text() : MaskedTextToValue(mask_, e->displayText());
            if (shown != text) e->setText(text);
            break;
        }
        case Kind::Plain: {
            auto* e = static_cast<QPlainTextEdit*>(editor_.data());
            const QString text = f ? f->AsString() : QString();
            if (e->toPlainText() != text) e->setPlainText(text);
            break;
        }
        case Kind::Combo: {
            auto* e = static_cast<QComboBox*>(editor_.data());
            const QString text = f ? f->AsString() : QString();
            // Items match by their data when they have any, else by their text, both trimmed; a
            // null value matches nothing and clears the selection, and an editable combo then
            // shows the text.
            int at = -1;
            if (!IsNull(value)) {
                for (int i = 0; i < e->count() && at < 0; ++i) {
                    const QVariant data = e->itemData(i);
                    if (data.isValid() ? data.toString().trimmed() == text.trimmed()
                                       : e->itemText(i).trimmed() == text.trimmed())
                        at = i;
                }
            }
            e->setCurrentIndex(at);
            if (at < 0 && e->isEditable()) e->setEditText(text);
            break;
        }
        case Kind::Check: {
            auto* e = static_cast<QCheckBox*>(editor_.data());
            // A null shows grey through tristate; otherwise the trimmed value is compared to
            // checked_ ignoring case, so "t " is checked and any other value, not only unchecked_,
            // shows unchecked.
            if (IsNull(value)) {
                e->setTristate(true);
                e->setCheckState(Qt::PartiallyChecked);
            } else {
                e->setTristate(false);
                e->setChecked(value.toString().trimmed().compare(checked_.trimmed(),
                                                                 Qt::CaseInsensitive) == 0);
            }
            break;
        }
        case Kind::Spin: {
            auto* e = static_cast<QSpinBox*>(editor_.data());
            // A null field shows the spin box's minimum.
            e->setValue(f && !IsNull(value) ? int(f->AsInteger()) : e->minimum());
            break;
        }
        case Kind::Date:
            static_cast<TNullableDateEdit*>(editor_.data())
                ->SetValue(f ? f->AsDateTime() : QDateTime());
            break;
        case Kind::Control:
            break;
    }
    showing_ = false;
    UpdateReadOnly();
}

void TFieldBinding::Edited() {
    if (showing_) return;
    // Outside insert or edit, or when forced read-only, the user's change is undone by showing the
    // field again.
    if (!source_ || !source_->Editing() || forcedReadOnly_) {
        Refresh();  // nothing may change: show the field again
        return;
    }
    WriteToField();
}

void TFieldBinding::WriteToField() {
    // The same guards as Edited, as WriteToField is also called directly.
    if (!editor_ || !source_ || !source_->Editing() || forcedReadOnly_) return;
    if (kind_ == Kind::Control) return;  // the control writes the field itself
    TField* f = Field();
    if (!f) return;
    QVariant value;
    switch (kind_) {
        case Kind::Line: {
            auto* e = static_cast<QLineEdit*>(editor_.data());
            value = TextOrNull(mask_.IsEmpty() ? e->text()
                                               : MaskedTextToValue(mask_, e->displayText()));
            break;
        }
        case Kind::Plain:
            value = TextOrNull(static_cast<QPlainTextEdit*>(editor_.data())->toPlainText());
            break;
        case Kind::Combo: {
            auto* e = static_cast<QComboBox*>(editor_.data());
            const int i = e->currentIndex();
            const QVariant data = i >= 0 ? e->itemData(i) : QVariant();
            // An editable combo whose text differs from its current item's text counts as typed:
            // with item "Red" carrying data "R", typing "Reddish" stores "Reddish", not "R".
            const bool typed = e->isEditable() && (i < 0 || e->currentText() != e->itemText(i));
            value = data.isValid() && !typed ? data : TextOrNull(e->currentText());
            break;
        }
        case Kind::Check: {
            auto* e = static_cast<QCheckBox*>(editor_.data());
            // The grey state leaves value null.
            if (e->checkState() != Qt::PartiallyChecked)
                value = e->isChecked() ? checked_ : unchecked_;
            break;
        }
        case Kind::Spin:
            value = static_cast<QSpinBox*>(editor_.data())->value();
            break;
        case Kind::Date: {
            const QDateTime v = static_cast<TNullableDateEdit*>(editor_.data())->Value();
            // An empty date editor leaves value null.
            if (v.isValid()) value = v;
            break;
        }
        case Kind::Control:
            return;
    }
    // Unchanged: leave the field (and its "changed" mark) alone.
    if (Same(value, f->Value()) && (IsNull(value) == f->IsNull())) {
        lastWritten_ = f->Value();
        written_ = true;
        return;
    }
    f->SetValue(value);
    // lastWritten_ is read back from the field, so Refresh compares against what the field holds
    // after SetValue.
    lastWritten_ = f->Value();
    written_ = true;
    // Other editors of the field, and the navigator, see the change.
    source_->Notify();
}
