// The folder a data area keeps its report files in, as every program reads
// it from the settings row's reps_dir: blanks at either end of the stored
// text go; a relative folder is below the folder of the data-area file, an
// absolute one stands as stored. No "/" is added, so a report's file name is
// joined to the folder as it is.
//
//   ReportsFolder(" reports/ ", "/srv/q")     // "/srv/q/reports/"
//   ReportsFolder("/data/reps/", "/srv/q")    // "/data/reps/"
#pragma once

#include <QString>

// Empty when no folder is stored.
QString ReportsFolder(const QString& stored, const QString& dataAreaFolder);
