// The report catalogue: groups (qx_repgr) holding reports (qx_reps), each
// report naming its file in the reports folder and how its filter is
// joined; the settings that place that folder; deleting a group with its
// reports. Nothing here shows a window.
//
//   TOEDataSet groups(&db); PrepareReportGroups(groups); groups.Open();
//   QList<TCatalogueReport> r = ListReports(db, "CALLS");
//   DeleteReportGroup(db, "CALLS");   // its reports go with it, all or nothing
#pragma once

#include <QList>
#include <QString>

#include "client/reports/rowtext.h"

class THdbc;
class TOEDataSet;

using TReportGroupRow = TCodeText;

struct TCatalogueReport {
    QString Code;
    QString Group;
    QString Description;    // repdesc
    QString FileName;       // relative to the reports folder
    QString AndOr;          // "A" all conditions, "O" any
    QString ReplaceAppend;  // "R" the filter replaces the report's selection, "A" appends
};

// qx_repgr by code, written back by code.
void PrepareReportGroups(TOEDataSet& rows);
// The reports of one group (parameter :repgr_code), by code, written back by code
// and group.
void PrepareReports(TOEDataSet& rows);

QList<TReportGroupRow> ListReportGroups(THdbc& db);
QList<TCatalogueReport> ListReports(THdbc& db, const QString& group);
// The filter rows a report has.
int FilterRowCount(THdbc& db, const QString& reportCode);

// Deletes a group's reports (by the group's trimmed code) and then the group,
// in one transaction. The reports' filter rows stay.
void DeleteReportGroup(THdbc& db, const QString& groupCode);

// The settings the catalogue reads: the reports folder and whether report
// files may be opened for editing.
struct TReportSettings {
    QString Folder;            // reps_dir as stored
    bool EditAllowed = false;  // cr_edit
};
TReportSettings ReadReportSettings(THdbc& db);
// The reports folder a data area's reports are read from (ReportsFolder,
// framework/app/reportsfolder.h).
QString CatalogueFolder(THdbc& db, const QString& dataAreaFolder);
