// Settings-row counters (l_callno, l_cmno, l_slano, l_prno, l_pono) taken
// atomically: one short transaction increments and reads, so two programs
// never get the same number.
//
//   qint64 call = TakeCounter(db, TSqlDialect::ForKind(kind), "l_callno");
#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>

class THdbc;
class TSqlDialect;

// Increments the counter column of qxcontrl and returns its new value. Runs
// in its own transaction, or in the caller's when one is open.
qint64 TakeCounter(THdbc& db, const TSqlDialect& dialect, const QString& column);

// Line numbers inside a document (actions of a call, files, queue rows) are
// MAX + 1 of a numbering query (1 when it gives no number). The table's
// unique key catches a number another writer took at the same moment:
// insert(number) is run again with the next number, a bounded number of
// times. Any other error (a missing value, a bad reference, a duplicate of
// another key while the number is still free) passes out at once.
//
//   InsertWithNextNumber(db, "select max(fileno) from qxcalfil where calnumber = :call",
//                        {{"call", call}}, [&](qint64 n) { ...insert with n... });
void InsertWithNextNumber(THdbc& db, const QString& maxSql, const QVariantMap& params,
                          const std::function<void(qint64)>& insert);
