/*
 * Keeps a date editor and an hours-and-minutes time editor in step with one date-time field. A
 * TDateTimePair, owned by the date editor, listens to both editors and writes the field. The date
 * editor's field binding calls its Refresh to show the field. The showing_ flag keeps the editors'
 * change signals during Refresh from being taken as user edits.
 */
#include "framework/databinding/widgets/datetimebinding.h"

#include <QObject>
#include <QPointer>
#include <QTimeEdit>

#include "framework/databinding/datasource.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"

namespace {

class TDateTimePair : public QObject {
public:
    TDateTimePair(TNullableDateEdit* date, QTimeEdit* time, TDataSource* source,
                  const QString& fieldName)
        : QObject(date), date_(date), time_(time), source_(source), fieldName_(fieldName) {
        time_->setDisplayFormat(QStringLiteral("HH:mm"));
        connect(date_, &TNullableDateEdit::valueEdited, this, &TDateTimePair::Write);
        connect(time_, &QTimeEdit::timeChanged, this, &TDateTimePair::Write);
    }

    void Refresh() {
        if (!date_ || !time_) return;
        TField* f = Field();
        const QDateTime value = f ? f->AsDateTime() : QDateTime();
        showing_ = true;
        date_->SetValue(value);
        // A null or missing field shows as an empty date and 00:00.
        const QTime shown = value.isValid() ? value.time() : QTime(0, 0);
        // Seconds are dropped, and the time is set only when it differs: a field holding 14:35:20
        // leaves a time edit already at 14:35 untouched.
        if (time_->time() != QTime(shown.hour(), shown.minute()))
            time_->setTime(QTime(shown.hour(), shown.minute()));
        showing_ = false;
        const bool readOnly = !f || !source_ || !source_->Editing();
        date_->setReadOnly(readOnly);
        // The time edit stays locked while the date is empty, because Write would clear the field
        // whatever time was typed.
        time_->setReadOnly(readOnly || date_->IsNull());
    }

private:
    TField* Field() const {
        if (!source_ || !source_->Active()) return nullptr;
        return source_->DataSet()->FindField(fieldName_);
    }

    void Write() {
        if (showing_ || !source_ || !source_->Editing()) return;
        TField* f = Field();
        if (!f) return;
        const QDateTime day = date_->Value();
        // An empty date writes null whatever the time shows; a field that is already null is left
        // alone.
        if (!day.isValid()) {
            if (!f->IsNull()) f->Clear();
        } else {
            const QTime t = time_->time();
            // Seconds are always written as zero.
            f->SetValue(QDateTime(day.date(), QTime(t.hour(), t.minute())));
        }
        source_->Notify();
    }

    QPointer<TNullableDateEdit> date_;
    QPointer<QTimeEdit> time_;
    QPointer<TDataSource> source_;
    QString fieldName_;
    bool showing_ = false;
};

}  // namespace

void BindDateAndTime(TNullableDateEdit* date, QTimeEdit* time, TDataSource* source,
                     const QString& fieldName) {
    auto* pair = new TDateTimePair(date, time, source, fieldName);
    // Only the date edit carries the binding; its refresh updates both editors.
    TFieldBinding::BindControl(date, source, fieldName, [pair] { pair->Refresh(); });
}
