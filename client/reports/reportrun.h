// Running a report of the catalogue, step by step, without a screen: the
// window hands in what only it can do (show the filter prompt, ask for the
// printer or the file, write the output) and this keeps the order:
//
//  1. the filter of any earlier run is forgotten;
//  2. the file is the reports folder joined with the report's file name as
//     stored ("Report file not found - cannot run report" when there is none);
//  3. a report with filter rows asks for the filter (a cancelled prompt ends
//     the run silently);
//  4. the report runs on the program's connection, under the user's login;
//  5. a "selecttext" formula gets the filter's readable text;
//  6.-8. the selection is the report's own (dropped when the filter replaces
//     it) in parentheses, " AND " and the filter in parentheses, on three
//     lines, or whichever of these are present;
//  9. that selection must parse ("Error in filter query - cannot run report");
// 10. the report is titled with its description;
// 11. the output is chosen (a cancelled print dialog prints nothing);
// 12. the audit line "User ran report <repdesc>" is written, also when the
//     print dialog was cancelled;
// 13. the report is read and written out.
//
//   TRunSteps steps;  steps.AskFilter = ...; steps.ChooseOutput = ...; ...
//   RunCatalogueReport(db, report, folder, steps);   // throws EReportRun
#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

#include "client/reports/filterformula.h"
#include "client/reports/reportcatalogue.h"

class THdbc;
struct TReportFile;

// A run refused with a message for the user.
class EReportRun : public std::runtime_error {
public:
    explicit EReportRun(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct TRunSteps {
    // Shows the prompt for the report; false when the user left it.
    std::function<bool(const TCatalogueReport& report, TFilterResult& filter)> AskFilter;
    // Chooses where the output goes; false when the user cancelled.
    std::function<bool(const TCatalogueReport& report)> ChooseOutput;
    std::function<void(const QString& text)> Audit;
    // Reads the prepared report and writes it where it was chosen to go.
    std::function<void(TReportFile& file)> Output;
};

// The selection a run uses (steps 6 to 8).
QString ComposeSelection(const QString& own, const QString& filter, bool replace);
// Steps 5 to 10 on a loaded file; throws EReportRun for a selection that
// does not parse.
void PrepareReportFile(TReportFile& file, const TCatalogueReport& report,
                       const TFilterResult& filter);
// Every step; `folder` is the reports folder as used (see ReportsFolder).
void RunCatalogueReport(THdbc& db, const TCatalogueReport& report, const QString& folder,
                        const TRunSteps& steps);

// A report file that may be opened for editing: a ".qxr" file inside the
// reports folder, named without ".." and not as an absolute path. Returns
// its path; EReportRun says why not.
QString EditableReportFile(const QString& folder, const QString& fileName);
// The name a chosen file is stored under: its path relative to the reports
// folder. A file outside the folder is refused (EReportRun).
QString StoredReportName(const QString& folder, const QString& chosenFile);
