// Conversions between QVariant values and the text and types used by the
// database layer. A null value is an invalid QVariant.
#pragma once

#include <QVariant>

namespace odbcvalue {

// Binary: bytes kept as they are (a picture), read and written as a QByteArray.
enum class Kind { String, Memo, Integer, Float, DateTime, Boolean, Binary, Other };

// Whether a value holds a whole number of one of Qt's integer types.
bool IsIntegerValue(const QVariant& value);

// The kind a column of the given ODBC SQL type and scale is read as.
Kind KindOfSqlType(int sqlType, int decimalDigits);

// "yyyy-MM-dd HH:mm:ss", the one text form the layer writes date-times in.
QString DateTimeText(const QDateTime& value);

// Parses the date-time texts drivers hand back ("yyyy-MM-dd",
// "yyyy-MM-dd HH:mm:ss", with optional fractions). Invalid on failure.
QDateTime ParseDateTime(const QString& text);

}  // namespace odbcvalue
