/*
 * Maps between Qt values, ODBC SQL type codes and the date-time text of the database layer.
 * KindOfSqlType sorts a driver's column type into a Kind, and an exact numeric with scale 0 counts
 * as an integer. ParseDateTime accepts the forms drivers hand back, and DateTimeText writes the
 * single form the layer uses.
 */
#include "platform/odbc/value.h"

#include <sql.h>
#include <sqlext.h>

#include <QDateTime>

namespace odbcvalue {

bool IsIntegerValue(const QVariant& v) {
    // Only these fixed-size integer types count: a Bool, a Char or a Double that holds a whole
    // number gives false.
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
    }
}

Kind KindOfSqlType(int sqlType, int decimalDigits) {
    switch (sqlType) {
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        // GUIDs are read as text.
        case SQL_GUID:
            return Kind::String;
        case SQL_LONGVARCHAR:
        case SQL_WLONGVARCHAR:
            return Kind::Memo;
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT:
            return Kind::Integer;
        case SQL_NUMERIC:
        case SQL_DECIMAL:
            // NUMERIC(10,0) is read as Integer, while NUMERIC(10,2) is read as Float.
            return decimalDigits == 0 ? Kind::Integer : Kind::Float;
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE:
            return Kind::Float;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIMESTAMP:
        // The older ODBC codes map the same way as the typed ones. Time-only types fall through to
        // Other.
        case SQL_DATETIME:
        case SQL_TIMESTAMP:
            return Kind::DateTime;
        case SQL_BIT:
            return Kind::Boolean;
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
            return Kind::Binary;
        default:
            return Kind::Other;
    }
}

QString DateTimeText(const QDateTime& value) {
    // Seconds precision only, with no fraction and no time zone.
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime ParseDateTime(const QString& input) {
    QString text = input.trimmed();
    if (text.isEmpty()) return QDateTime();
    // The ISO "T" separator becomes a space, so "yyyy-MM-ddTHH:mm:ss" matches the first format.
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    int dot = text.indexOf(QLatin1Char('.'));
    // Fractions are cut, not rounded. A dot at position 0 is left in place, and that text then
    // fails every format.
    if (dot > 0) text.truncate(dot);
    static const char* formats[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"};
    // The formats are tried longest first. A date alone parses as midnight of that day.
    for (const char* f : formats) {
        QDateTime v = QDateTime::fromString(text, QLatin1String(f));
        if (v.isValid()) return v;
    }
    return QDateTime();
}

}  // namespace odbcvalue
