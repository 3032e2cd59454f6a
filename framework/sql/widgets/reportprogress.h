// Reads a report (RunReport) off the window's thread, on a connection of
// its own (TStoppableRun), while a progress window counts the records read;
// its Cancel stops the read, also while a statement runs in the driver.
// The window stays usable meanwhile; the call returns once the read ended.
//
//   TSelection selection = CheckSelection(file);
//   TReportData data = ReadReportWithProgress(this, db, dialect, file, selection);
//   // throws EReportCancelled when cancelled, else what RunReport throws
#pragma once

#include "platform/report/reportdata.h"

class QWidget;
class THdbc;
class TSqlDialect;
struct TReportFile;

TReportData ReadReportWithProgress(QWidget* parent, THdbc& db, const TSqlDialect& dialect,
                                   const TReportFile& file, TSelection& selection);
