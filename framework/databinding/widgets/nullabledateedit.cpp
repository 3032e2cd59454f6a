/*
 * Uses the editor's minimum date-time to mean "no date" and shows it as blank special text.
 * setting_ marks changes made by SetValue and SetNull, so the dateTimeChanged connection emits
 * valueEdited only for the user's changes. keyPressEvent and stepBy make Delete or Backspace clear
 * the date, and make the first digit or step on an empty editor start from today.
 */
#include "framework/databinding/widgets/nullabledateedit.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "framework/databinding/displayformats.h"
#include "framework/sql/hkw_lib.h"

namespace {

// The value that stands for "no date": the editor's minimum, shown as the
// special (blank) text.
QDateTime NullMark() { return QDateTime(QDate(1752, 9, 14), QTime(0, 0)); }

}  // namespace

TNullableDateEdit::TNullableDateEdit(QWidget* parent, bool withTime)
    : QDateTimeEdit(parent), withTime_(withTime) {
    // IsNull compares against this minimum, and SetNull sets it.
    setMinimumDateTime(NullMark());
    setSpecialValueText(QStringLiteral(" "));
    const TDisplayFormats& f = DisplayFormats();
    setDisplayFormat(withTime ? f.ShortDateFormat + QLatin1Char(' ') + f.ShortTimeFormat
                              : f.ShortDateFormat);
    setCalendarPopup(true);
    // Starts empty without emitting valueEdited.
    SetNull();
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!setting_) Q_EMIT valueEdited();
    });
}

bool TNullableDateEdit::IsNull() const { return dateTime() == minimumDateTime(); }

void TNullableDateEdit::SetNull() {
    setting_ = true;
    setDateTime(minimumDateTime());
    setting_ = false;
}

QDateTime TNullableDateEdit::Value() const {
    if (IsNull()) return QDateTime();
    QDateTime v = dateTime();
    if (!withTime_) v.setTime(QTime(0, 0));
    return v;
}

void TNullableDateEdit::SetValue(const QDateTime& value) {
    // Invalid, zero and at-or-before-minimum values all become empty, since a date at the minimum
    // would read as null anyway.
    if (!value.isValid() || IsZeroDateTime(value) || value <= minimumDateTime()) {
        SetNull();
        return;
    }
    setting_ = true;
    setDateTime(value);
    setting_ = false;
}

void TNullableDateEdit::StartFromToday() {
    QDateTime now = QDateTime::currentDateTime();
    if (!withTime_) now.setTime(QTime(0, 0));
    setDateTime(now);  // the user's doing: reported as an edit
}

void TNullableDateEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        // Clearing needs the whole text selected or an already blank text; otherwise the key edits
        // as usual.
        const bool all = lineEdit()->selectedText() == lineEdit()->text();
        if (!isReadOnly() && !IsNull() && (all || lineEdit()->text().trimmed().isEmpty())) {
            setDateTime(minimumDateTime());  // the user's doing: reported as an edit
            return;
        }
    }
    // A digit on an empty editor first fills in today and selects all, then the key goes on to the
    // base editor.
    if (!isReadOnly() && IsNull() && key >= Qt::Key_0 && key <= Qt::Key_9) {
        StartFromToday();
        selectAll();
    }
    QDateTimeEdit::keyPressEvent(event);
}

void TNullableDateEdit::stepBy(int steps) {
    // An empty editor jumps to today instead of stepping up from the minimum.
    if (IsNull() && !isReadOnly()) {
        StartFromToday();
        return;
    }
    QDateTimeEdit::stepBy(steps);
}
