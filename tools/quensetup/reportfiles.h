// The report files a new data area is delivered with (data/reports/*.qxr),
// copied into the area's reports folder as every program reads it
// (framework/app/reportsfolder.h), a relative one below the folder of
// quendata.ini. The folder is made when missing; a file already there is
// kept, so a report someone changed is never overwritten.
//
//   InstallReportFiles(db, options.dataDir, "/srv/q/quendata.ini");
#pragma once

#include <QString>

class THdbc;

// Returns the reports folder the files went to.
QString InstallReportFiles(THdbc& db, const QString& dataDir, const QString& iniFile);
