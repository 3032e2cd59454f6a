// The data dictionary's rules for one field of a record being written, and
// the defaults a new record receives.
//
//   if (entry->allowblank == "F" && FieldValueIsBlank(field)) ...
//   CheckFieldValue(field, *entry);                 // raises TRecordRuleError
//   QVariant v = FieldDefaultValue(*entry, user, QDateTime::currentDateTime());
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

class TField;
class THdbc;
struct TDictField;

// Null; text that is empty once trimmed; a date-time that is invalid or the
// zero date-time.
bool FieldValueIsBlank(const TField& field);

// Checks a field's value against its dictionary entry, raising
// TRecordRuleError (naming the field) with:
//   "Cannot be left blank"                  a mandatory field (allowblank "F") is blank;
//   "Value too large for field"             a number with more whole digits than
//                                           field_len - field_dec allows;
//   "Value must be between <min> and <max>" a number outside field_min..field_max
//                                           (blank bounds count as 0; no check
//                                           when both are equal);
//   "'<text>' is not a valid number"        a number field holding other text.
void CheckFieldValue(const TField& field, const TDictField& entry);

// Raises "Invalid Reference" when the field holds a code (or is mandatory)
// that does not exist in the table the entry references (ref_table, ref_key).
void CheckFieldReference(THdbc& db, const TField& field, const TDictField& entry);

// The value a new record's field receives from its entry's default, or an
// invalid QVariant when the entry has none or it cannot be read:
// "%currentuser%" is the user's code and "%now%" the current date and time;
// any other text is the value itself (a number for "N", a date-time for "D").
QVariant FieldDefaultValue(const TDictField& entry, const QString& userCode, const QDateTime& now);
