// Runs a report's queries as stored SQL: each one SELECT, read-only, taken
// as written (a ':' in it is only text), on the connection given, whose kind
// decides how it is kept read-only and which of the file's statements runs.
// The main query is read under one read-only guard, narrowed by the
// selection's comparisons of columns with values (see selectedstatement.h;
// the selection still decides on the rows read); a subreport's query runs
// on the same connection for each batch of selected records, narrowed to
// their link values (the query as a derived table, the values as
// parameters), so only the linked rows are read. A subreport whose link
// column is not a plain name is read whole, once. Refusals come as
// EStoredQuery.
//
//   TReportFile file = LoadReportFile(path);   // statements checked
//   TSelection selection = CheckSelection(file);
//   TReportData data = RunReport(file, selection, *inventoryDb);
//   TReportData data = RunReport(file, selection, context.Db(), context.Dialect(), progress);
#pragma once

#include <functional>

#include "platform/report/reportdata.h"
#include "platform/report/reportfile.h"

class THdbc;
class THstmt;
class TSqlDialect;

// Reads a report file and checks every statement in it (the main one and
// the subreports', each of every database kind) with the check its run
// makes (CheckSingleSelect), so a file that loads is never refused for its
// statements when it runs. Throws EReportError naming the file.
TReportFile LoadReportFile(const QString& path);
// The statements' check alone, for a file read otherwise; EReportError.
void CheckReportStatements(const TReportFile& file);

// The dialect of the connection's own kind (desktop or server); connects it.
const TSqlDialect& ConnectionDialect(THdbc& db);
// The kind is the connection's own.
TReportData RunReport(const TReportFile& file, TSelection& selection, THdbc& db);
// progress: see TReadOptions::Progress. running is told each statement
// before it runs and null once it ended, so that another thread can cancel
// it (THstmt::Cancel).
TReportData RunReport(const TReportFile& file, TSelection& selection, THdbc& db,
                      const TSqlDialect& dialect,
                      const std::function<bool(int records)>& progress = {},
                      const std::function<void(THstmt*)>& running = {});
