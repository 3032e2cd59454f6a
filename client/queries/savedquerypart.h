// A part of a saved query as stored: the qxqrydet rows of one query name and
// one part ("H" base, "D" detail), read through a scratch data set, in the
// order the database returns them. Each row's entry is found by its code
// (qryfield) among the table's entries; a row without one is left out.
//
//   TQueryPart part = ReadSavedQueryPart(data.OChkTable, table, "Open calls", "H");
#pragma once

#include <QString>

#include "client/queries/querysql.h"

class TOEDataSet;

TQueryPart ReadSavedQueryPart(TOEDataSet& scratch, const TQueryTable& table,
                              const QString& queryName, const QString& fieldType);
