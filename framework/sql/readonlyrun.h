// Runs work on a connection so that it cannot change data, the way the
// database kind allows (TSqlDialect::ReadOnly): a read-only transaction on
// the server, query_only on the desktop database, a transaction that is
// rolled back where there is nothing better. The connection is left as it
// was, writable, also when the work fails.
//
// It refuses (EDatabaseUsage) a connection inside a transaction: making
// that transaction read-only, or rolling it back, would change the caller's
// work. Run saved queries outside transactions, or on a connection of their
// own.
//
// A statement the guard stopped fails with EStoredQuery; other database
// errors pass through unchanged.
//
//   RunReadOnly(db, TSqlDialect::ForKind(kind), [&] { rows = SelectRows(db, sql, params); });
#pragma once

#include <functional>

class THdbc;
class TSqlDialect;

void RunReadOnly(THdbc& db, const TSqlDialect& dialect, const std::function<void()>& work);
