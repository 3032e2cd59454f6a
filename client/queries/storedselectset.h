// A data set opened on stored query text the way RunStoredSelect runs it:
// exactly one SELECT (CheckSingleSelect), read-only (RunReadOnly), values as
// named parameters. Anything else is refused with EStoredQuery and the data
// set stays closed. A detail set linked to a master reads each of its
// parameters from the master's current row, by name.
//
//   OpenStoredSelect(TMaster, dialect, sqlMaster);
//   OpenStoredSelect(TDetail, dialect, sqlDetail, LinkedParams(db, sqlDetail, TMaster));
#pragma once

#include <QString>
#include <QVariantMap>

class THdbc;
class TOEDataSet;
class TSqlDialect;

void OpenStoredSelect(TOEDataSet& set, const TSqlDialect& dialect, const QString& sql,
                      const QVariantMap& params = QVariantMap());
// The statement's parameters with the values of the master's current row
// (null where the master has no such column or no row).
QVariantMap LinkedParams(THdbc& db, const QString& sql, TOEDataSet& master);
