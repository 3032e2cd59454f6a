// For the table reader tests: a table file written as the test made it,
// and the records a reader gives, one line each: the fields' texts joined
// by "|", "NULL" for a NULL value.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include "platform/dbf/tablereader.h"

inline void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

inline QStringList Rows(TTableReader& r) {
    QStringList rows;
    while (r.Next()) {
        QStringList cells;
        for (int i = 0; i < r.FieldCount(); ++i) cells << (r.IsNull(i) ? "NULL" : r.Text(i));
        rows << cells.join('|');
    }
    return rows;
}
