// A column of a selected row as the catalogue compares it: text without
// the blanks a fixed-width column pads it with.
//
//   QString code = RowText(rows, 0, "code");
#pragma once

#include <QString>

#include "platform/odbc/selectrows.h"

inline QString RowText(const TRows& rows, int row, const char* column) {
    return rows.Value(row, QLatin1String(column)).toString().trimmed();
}
