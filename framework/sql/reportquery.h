// Runs a report's query as stored SQL: one SELECT, read-only, taken as
// written (a ':' in it is only text), on the connection given, whose kind
// (desktop or server) decides how it is kept read-only. Refusals come as
// EStoredQuery.
//
//   TSelection selection = CheckSelection(file);
//   TReportData data = RunReport(file, selection, *inventoryDb);
#pragma once

#include "platform/report/reportdata.h"

class THdbc;

TReportData RunReport(const TReportFile& file, TSelection& selection, THdbc& db);
