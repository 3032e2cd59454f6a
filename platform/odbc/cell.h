// TCell: one value of a fetched row as the driver handed it over, before it
// becomes a QString or QVariant. Text points into a buffer owned by whoever
// made the cell (a fetch block or a stored row) and lives as long as it.
//
//   TCell c = cursor.Cell(2);
//   if (c.tag == TCell::Text) n += c.len;          // no conversion
//   QVariant v = odbccell::ToVariant(c, kind);      // the data set's value
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "platform/odbc/value.h"

struct TCell {
    // Text also carries the bytes of a binary value as they are.
    // Decimal is a NUMERIC/DECIMAL value kept as the exact text the driver
    // sent; DateTime is packed as the number yyyyMMddHHmmsszzz (to the
    // millisecond).
    enum Tag : unsigned char { Null, Int, Double, Text, Decimal, DateTime, False, True };
    Tag tag = Null;
    qint64 i = 0;
    double f = 0;
    const char* text = nullptr;
    qsizetype len = 0;
};

namespace odbccell {

// The value a column of the given kind reads as (null: invalid QVariant).
QVariant ToVariant(const TCell& c, odbcvalue::Kind kind);
QString ToString(const TCell& c);  // "" for null; as TField::AsString
qint64 ToInteger(const TCell& c);
double ToFloat(const TCell& c);
QDateTime ToDateTime(const TCell& c);
// The value as text without loss: a decimal exactly as the driver sent it.
QString ExactText(const TCell& c);

// A date-time text in any form the drivers send, packed; false when it is
// no date.
bool PackDateTime(const char* text, qsizetype len, qint64* packed);
qint64 PackDateTime(const QDateTime& value);
// A date-time from its parts; false when they make no valid one.
bool PackDateTime(int y, int mo, int d, int h, int mi, int s, int ms, qint64* packed);
QDateTime UnpackDateTime(qint64 packed);
// The date and the time of a packed value apart: unlike a local QDateTime,
// they ask the time-zone database nothing.
QDate UnpackDate(qint64 packed);
QTime UnpackTime(qint64 packed);
// "yyyy-MM-dd HH:mm:ss" of a packed value, as odbcvalue::DateTimeText.
QString DateTimeText(qint64 packed);
// Writes "yyyy-MM-dd HH:mm:ss" of a packed value at text (room for 23
// characters), with ".zzz" after it when fraction is asked and there are
// milliseconds, digit by digit: this runs for every date of every row.
// Returns the length, or 0 when the value is no valid date-time of the years
// 1 to 9999.
int WriteDateTime(qint64 packed, bool fraction, char* text);

}  // namespace odbccell
