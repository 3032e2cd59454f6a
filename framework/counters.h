// Settings-row counters (l_callno, l_cmno, l_slano, l_prno, l_pono) taken
// atomically: one short transaction increments and reads, so two programs
// never get the same number.
//
//   qint64 call = TakeCounter(db, TSqlDialect::ForKind(kind), "l_callno");
#pragma once

#include <QString>

class THdbc;
class TSqlDialect;

// Increments the counter column of qxcontrl and returns its new value. Runs
// in its own transaction, or in the caller's when one is open.
qint64 TakeCounter(THdbc& db, const TSqlDialect& dialect, const QString& column);
