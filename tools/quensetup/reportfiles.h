// The report files a new data area is delivered with (data/reports/*.qxr),
// copied into the area's reports folder: the settings row's reps_dir, taken
// below the folder of quendata.ini when it is relative. The folder is made
// when missing; a file already there is kept, so a report someone changed
// is never overwritten.
//
//   InstallReportFiles(db, options.dataDir, "/srv/q/quendata.ini");
#pragma once

#include <QString>

class THdbc;

// Returns the reports folder the files went to.
QString InstallReportFiles(THdbc& db, const QString& dataDir, const QString& iniFile);
