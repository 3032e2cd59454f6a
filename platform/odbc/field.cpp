/*
 * TField reads and writes one column of its data set's current row, addressed by column index.
 * While the data set only browses, the readers take the stored cell from CurrentCell for its
 * common tags and skip building a QVariant. While it edits or inserts, they read through Value and
 * CurrentValue instead. Every setter ends in SetCurrentValue, so the data set decides whether a
 * write is allowed.
 */
#include "platform/odbc/field.h"

#include "platform/odbc/dataset.h"
#include "platform/odbc/errors.h"

TField::TField(TOEDataSet* dataSet, int index, const QString& name, odbcvalue::Kind kind, int size,
               int decimals)
    : dataSet_(dataSet),
      index_(index),
      name_(name),
      kind_(kind),
      size_(size),
      decimals_(decimals) {}

QVariant TField::Value() const { return dataSet_->CurrentValue(index_); }

bool TField::IsNull() const {
    // CurrentCell gives a null cell while editing, so the edited value must be checked through
    // Value instead.
    if (!dataSet_->Editing()) return dataSet_->CurrentCell(index_).tag == TCell::Null;
    QVariant v = Value();
    return !v.isValid() || v.isNull();
}

// The common stored cases are answered from the stored cell without a QVariant.
QString TField::AsString() const {
    if (!dataSet_->Editing()) {
        const TCell c = dataSet_->CurrentCell(index_);
        // Other tags fall through to the variant path, so their text is formatted the same way as
        // while editing.
        if (c.tag == TCell::Null || c.tag == TCell::Text || c.tag == TCell::Int)
            return odbccell::ToString(c);
    }
    QVariant v = Value();
    if (!v.isValid() || v.isNull()) return QString();
    if (v.metaType().id() == QMetaType::QDateTime) return odbcvalue::DateTimeText(v.toDateTime());
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    // Fifteen significant digits print 0.1 as "0.1" instead of showing the binary rounding error.
    if (v.metaType().id() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

qlonglong TField::AsInteger() const {
    if (!dataSet_->Editing()) {
        const TCell c = dataSet_->CurrentCell(index_);
        if (c.tag == TCell::Null || c.tag == TCell::Int) return c.i;
    }
    QVariant v = Value();
    if (!v.isValid() || v.isNull()) return 0;
    // A double is truncated toward zero, so 2.9 gives 2 and -2.9 gives -2.
    if (v.metaType().id() == QMetaType::Double) return static_cast<qlonglong>(v.toDouble());
    bool ok = false;
    qlonglong n = v.toLongLong(&ok);
    // Text such as " 12.7 " fails toLongLong and is read as a double, then truncated to 12. Text
    // that is not a number gives 0.
    if (!ok) n = static_cast<qlonglong>(v.toString().trimmed().toDouble());
    return n;
}

double TField::AsFloat() const {
    if (!dataSet_->Editing()) {
        const TCell c = dataSet_->CurrentCell(index_);
        if (c.tag == TCell::Null || c.tag == TCell::Int || c.tag == TCell::Double ||
            c.tag == TCell::Decimal)
            return odbccell::ToFloat(c);
    }
    QVariant v = Value();
    if (!v.isValid() || v.isNull()) return 0;
    bool ok = false;
    double n = v.toDouble(&ok);
    // Text that does not convert directly is trimmed and parsed again, and gives 0 when it is not
    // a number.
    if (!ok) n = v.toString().trimmed().toDouble();
    return n;
}

QDateTime TField::AsDateTime() const {
    QVariant v = Value();
    if (!v.isValid() || v.isNull()) return QDateTime();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    // A date alone becomes the start of that day in local time.
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().startOfDay();
    return odbcvalue::ParseDateTime(v.toString());
}

bool TField::AsBoolean() const {
    QVariant v = Value();
    if (!v.isValid() || v.isNull()) return false;
    if (v.metaType().id() == QMetaType::Bool) return v.toBool();
    if (v.metaType().id() == QMetaType::LongLong || v.metaType().id() == QMetaType::Double)
        return v.toDouble() != 0;
    // Text is compared trimmed and lowercased, so " YES " is true, and "F" or any unlisted word is
    // false.
    const QString t = v.toString().trimmed().toLower();
    return t == QLatin1String("t") || t == QLatin1String("y") || t == QLatin1String("1") ||
           t == QLatin1String("true") || t == QLatin1String("yes");
}

void TField::SetValue(const QVariant& value) { dataSet_->SetCurrentValue(index_, value); }
void TField::SetAsString(const QString& value) { SetValue(value); }
void TField::SetAsInteger(qlonglong value) { SetValue(value); }
void TField::SetAsFloat(double value) { SetValue(value); }
void TField::SetAsDateTime(const QDateTime& value) {
    // An invalid date-time is written as null instead of as an invalid value.
    SetValue(value.isValid() ? QVariant(value) : QVariant());
}
// An invalid QVariant is what IsNull and the As readers take for null.
void TField::Clear() { SetValue(QVariant()); }
