/*
 * Enforces a field's data dictionary entry and supplies the default value for a new record.
 * FieldValueIsBlank decides whether a field is empty, and both CheckFieldValue and
 * CheckFieldReference ask it first; after that they check a number's precision and bounds, or look
 * the value up in the referenced table. FieldDefaultValue turns an entry's default text into a
 * value typed by field_type. No state is kept between calls, and CheckFieldReference is the only
 * function that queries the database.
 */
#include "framework/navigator/fieldrules.h"

#include <cmath>

#include "framework/navigator/recordruleerror.h"
#include "framework/schema/dictionary.h"
#include "framework/sql/hkw_lib.h"
#include "framework/sql/sqlidentifier.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/value.h"

namespace {

bool IsNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// A dictionary bound: blank (or unreadable) counts as 0.
double Bound(const QString& text) {
    bool ok = false;
    // Unreadable text leaves ok false and gives 0, so a bound of "abc" acts like a blank one.
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// The 'g' format with 15 significant digits drops trailing zeros, so a bound of 100 prints as
// "100".
QString NumberText(double v) { return QString::number(v, 'g', 15); }

// The field's value as a number; false when it holds text that is none.
bool NumberOf(const TField& field, double& out) {
    const QVariant v = field.Value();
    const int type = v.metaType().id();
    // Numeric variants convert directly; anything else is parsed as trimmed text, so " 12.5 "
    // counts as a number and "12a" does not.
    if (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int ||
        type == QMetaType::ULongLong || type == QMetaType::UInt) {
        out = v.toDouble();
        return true;
    }
    bool ok = false;
    out = v.toString().trimmed().toDouble(&ok);
    return ok;
}

}  // namespace

bool FieldValueIsBlank(const TField& field) {
    const QVariant v = field.Value();
    if (IsNull(v)) return true;
    // A date-time is blank when it is invalid or when IsZeroDateTime reports it.
    if (v.metaType().id() == QMetaType::QDateTime) {
        const QDateTime d = v.toDateTime();
        return !d.isValid() || IsZeroDateTime(d);
    }
    if (v.metaType().id() == QMetaType::QString) return v.toString().trimmed().isEmpty();
    // Any other type counts as filled, a numeric zero included.
    return false;
}

void CheckFieldValue(const TField& field, const TDictField& entry) {
    const QString name = field.FieldName();
    const bool blank = FieldValueIsBlank(field);
    // A blank value ends the checks: a mandatory field raises, and any other passes without the
    // number checks.
    if (blank) {
        if (entry.allowblank.trimmed().toUpper() == QLatin1String("F"))
            throw TRecordRuleError(QStringLiteral("Cannot be left blank"), name);
        return;
    }
    // Only field_type "N" gets the number checks below.
    if (entry.field_type.trimmed().toUpper() != QLatin1String("N")) return;

    double value = 0;
    if (!NumberOf(field, value))
        throw TRecordRuleError(
            QStringLiteral("'%1' is not a valid number").arg(field.AsString().trimmed()), name);

    // field_len is the precision: digits in all, field_dec of them decimals.
    if (entry.field_len > 0) {
        const int decimals = qMax(0, entry.field_dec);
        // Example: field_len 5 and field_dec 2 give whole 3. The value 999.994 rounds to 999.99
        // and passes; 999.995 rounds to 1000 and raises. fabs makes -999.99 pass as well. whole
        // turns negative when field_dec exceeds field_len, and then every value raises.
        const int whole = entry.field_len - decimals;
        const double scale = std::pow(10.0, decimals);
        const double stored = std::round(std::fabs(value) * scale) / scale;
        if (whole < 0 || stored >= std::pow(10.0, whole))
            throw TRecordRuleError(QStringLiteral("Value too large for field"), name);
    }

    const double minimum = Bound(entry.field_min);
    const double maximum = Bound(entry.field_max);
    // Both ends are inclusive: min 1 and max 10 accept 1 and 10 but reject 0.5. Equal bounds, two
    // blanks included, skip the check.
    if (minimum != maximum && (value < minimum || value > maximum))
        throw TRecordRuleError(QStringLiteral("Value must be between ") + NumberText(minimum) +
                                   QStringLiteral(" and ") + NumberText(maximum),
                               name);
}

void CheckFieldReference(THdbc& db, const TField& field, const TDictField& entry) {
    if (entry.ref_table.trimmed().isEmpty() || entry.ref_key.trimmed().isEmpty()) return;
    const bool blank = FieldValueIsBlank(field);
    const bool required = entry.allowblank.trimmed().toUpper() == QLatin1String("F");
    // A blank mandatory value skips the query, leaves found false and so raises Invalid Reference.
    if (blank && !required) return;
    bool found = false;
    if (!blank) {
        THstmt s(db);
        s.SetSQL(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :code")
                     .arg(CheckedSimpleName(entry.ref_table), CheckedSimpleName(entry.ref_key)));
        const QVariant v = field.Value();
        // Text codes are trimmed, so trailing blanks in the field do not reach the comparison.
        s.ParamByName(QStringLiteral("code")) =
            v.metaType().id() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v;
        s.Execute();
        found = s.Fetch();
        s.Close();
    }
    if (!found) throw TRecordRuleError(QStringLiteral("Invalid Reference"), field.FieldName());
}

QVariant FieldDefaultValue(const TDictField& entry, const QString& userCode, const QDateTime& now) {
    const QString text = entry.defvalue;
    const QString marker = text.trimmed();
    const QString type = entry.field_type.trimmed().toUpper();
    if (type == QLatin1String("C")) {
        // The markers are matched case-insensitively after trimming, so " %CurrentUser% " also
        // works.
        if (marker.compare(QLatin1String("%currentuser%"), Qt::CaseInsensitive) == 0)
            return userCode;
        // A "C" default keeps its untrimmed text. An empty default gives an invalid QVariant,
        // while an all-blank one is returned as it is.
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    if (type == QLatin1String("N")) {
        bool ok = false;
        const double v = marker.toDouble(&ok);
        // An empty or unparseable number gives no value rather than 0.
        return ok ? QVariant(v) : QVariant();
    }
    if (type == QLatin1String("D")) {
        // The caller's now is returned, so several fields given the same now get the same moment.
        if (marker.compare(QLatin1String("%now%"), Qt::CaseInsensitive) == 0) return now;
        const QDateTime d = odbcvalue::ParseDateTime(marker);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    // Field types other than C, N and D have no default.
    return QVariant();
}
