// A few rows inserted into one table with multi-row INSERT statements
// ("insert into t (a, b) values (?, ?), (?, ?), ..."), one statement for up
// to several hundred values. Each value is bound as THstmt binds it, so the
// rows are exactly what inserting them one at a time writes, in a fraction
// of the round trips. For thousands of rows TBulkInsert is faster.
//
// No transaction of its own: when a statement fails, the error passes out
// and the rows of earlier statements stay until the caller rolls back (its
// transaction or a savepoint).
//
//   MultiRowInsert(db, "qxcalfil", {"calnumber", "fileno", "callfile", "cmnts"},
//                  {{1000, 1, path1, note1}, {1000, 2, path2, note2}});
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class THdbc;

// Values in the order of the columns; an invalid QVariant is NULL.
void MultiRowInsert(THdbc& db, const QString& table, const QStringList& columns,
                    const QList<QVariantList>& rows);
