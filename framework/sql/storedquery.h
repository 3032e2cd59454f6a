// Runs SQL that one user wrote and others run (dashboards, public saved
// queries, escalation rules): exactly one SELECT (see CheckSingleSelect),
// read-only (see RunReadOnly), values as named parameters. Refusals come as
// EStoredQuery with a message for the user; the connection must not be
// inside a transaction.
//
//   TRows r = RunStoredSelect(db, TSqlDialect::ForKind(kind), rule.sql, {{"call", number}});
#pragma once

#include <QVariantMap>

#include "platform/odbc/selectrows.h"

class THdbc;
class TSqlDialect;

TRows RunStoredSelect(THdbc& db, const TSqlDialect& dialect, const QString& sql,
                      const QVariantMap& params = QVariantMap());
