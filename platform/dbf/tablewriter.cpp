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
            f.size = column.size > 0 ? int(std::min<qulonglong>(column.size, 19)) : 10;
            f.type = f.size <= 9 ? TWriterField::Long : TWriterField::Number;
            break;
        case Kind::Float:
            f.type = TWriterField::Number;
            if (column.decimals > 0) {
                f.size = column.size > 0 ? int(std::min<qulonglong>(column.size, 18)) : 15;
                f.decimals = std::min(column.decimals, std::max(0, f.size - 2));
            } else {
                // No scale given (a floating column, or a decimal one as
                // SQLite's driver describes it): room for its digits and
                // four decimals, so that a fraction is never declared away.
                f.size = column.size > 0 ? int(std::min<qulonglong>(column.size + 4, 18)) : 15;
                f.decimals = 4;
            }
            break;
        case Kind::DateTime:
            f.type = TWriterField::DateTime;
            break;
        case Kind::Boolean:
            f.type = TWriterField::Logical;
            break;
        default:
            f.type = TWriterField::Text;
            f.size = int(std::clamp<qulonglong>(column.size, 1, 254));
            break;
    }
    return f;
}
