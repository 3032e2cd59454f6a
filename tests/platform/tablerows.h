// The records a table reader gives, one line each: the fields' texts
// joined by "|", "NULL" for a NULL value.
#pragma once

#include <QStringList>

#include "platform/dbf/tablereader.h"

inline QStringList Rows(TTableReader& r) {
    QStringList rows;
    while (r.Next()) {
        QStringList cells;
        for (int i = 0; i < r.FieldCount(); ++i) cells << (r.IsNull(i) ? "NULL" : r.Text(i));
        rows << cells.join('|');
    }
    return rows;
}
