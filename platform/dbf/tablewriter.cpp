/*
 * Works out the field a dBase or Paradox writer makes for a column read from the database, from
 * the column's kind, size, scale and nullability. Sizes are capped at what the writers take, and a
 * size of 0 means the driver gave none.
 */
#include "platform/dbf/tablewriter.h"

#include <algorithm>

#include "platform/odbc/hstmt.h"

TWriterField WriterFieldFor(const TColumnInfo& column) {
    using odbcvalue::Kind;
    TWriterField f;
    f.name = column.name;
    f.required = !column.nullable;
    switch (column.kind) {
        case Kind::Memo:
            f.type = TWriterField::Memo;
            break;
        case Kind::Integer:
            // A size of 0 gets 10 digits, which makes a Number. A size of 5 makes a Long. A size
            // of 25 is cut to 19 digits and makes a Number.
            f.size = column.size > 0 ? int(std::min<qulonglong>(column.size, 19)) : 10;
            f.type = f.size <= 9 ? TWriterField::Long : TWriterField::Number;
            break;
        case Kind::Float:
            f.type = TWriterField::Number;
            f.size = column.size > 0 ? int(std::min<qulonglong>(column.size, 18)) : 15;
            // The scale is kept between 0 and two under the digits. For example, 10 digits with
            // scale 12 give 8 decimals.
            f.decimals = std::clamp(column.decimals, 0, std::max(0, f.size - 2));
            // With neither size nor scale given, the field gets 15 digits with 4 decimals.
            if (column.decimals == 0 && column.size == 0) f.decimals = 4;
            // No scale given (SQLite's driver gives none for a decimal
            // column): the digits given, and room for a point among them.
            if (column.decimals == 0 && column.size > 0) f.size = std::min(f.size + 1, 18);
            break;
        case Kind::DateTime:
            f.type = TWriterField::DateTime;
            break;
        case Kind::Boolean:
            f.type = TWriterField::Logical;
            break;
        default:
            f.type = TWriterField::Text;
            // A text of size 0 still gets 1 character, and one over 254 is cut to 254.
            f.size = int(std::clamp<qulonglong>(column.size, 1, 254));
            break;
    }
    return f;
}
