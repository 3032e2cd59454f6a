// Runs a report's queries as stored SQL: each one SELECT, read-only, taken
// as written (a ':' in it is only text), on the connection given, whose kind
// decides how it is kept read-only and which of the file's statements runs.
// The subreports' queries run first on the same connection; then the main
// query is read. Refusals come as EStoredQuery.
//
//   TSelection selection = CheckSelection(file);
//   TReportData data = RunReport(file, selection, *inventoryDb);
//   TReportData data = RunReport(file, selection, context.Db(), context.Dialect(), progress);
#pragma once

#include <functional>

#include "platform/report/reportdata.h"

class THdbc;
class TSqlDialect;

// The kind is the connection's own (desktop or server).
TReportData RunReport(const TReportFile& file, TSelection& selection, THdbc& db);
// progress: see TReadOptions::Progress.
TReportData RunReport(const TReportFile& file, TSelection& selection, THdbc& db,
                      const TSqlDialect& dialect,
                      const std::function<bool(int records)>& progress = {});
