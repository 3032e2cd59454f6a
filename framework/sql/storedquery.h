// Runs SQL that one user wrote and others run (dashboards, public saved
// queries, escalation rules): exactly one SELECT (see CheckSingleSelect),
// read-only (see RunReadOnly), values as named parameters. Refusals come as
// EStoredQuery with a message for the user; the connection must not be
// inside a transaction.
//
//   TRows r = RunStoredSelect(db, TSqlDialect::ForKind(kind), rule.sql, {{"call", number}});
//
// RunStoredSelectRaw runs such SQL as written (report queries): it takes no
// parameters, so a ':' in it, as in '10:30', is only text. The executed
// statement is handed to `read` while the guard still holds.
#pragma once

#include <QVariantMap>
#include <functional>

#include "platform/odbc/selectrows.h"

class THdbc;
class THstmt;
class TSqlDialect;

TRows RunStoredSelect(THdbc& db, const TSqlDialect& dialect, const QString& sql,
                      const QVariantMap& params = QVariantMap());
void RunStoredSelectRaw(THdbc& db, const TSqlDialect& dialect, const QString& sql,
                        const std::function<void(THstmt&)>& read);
