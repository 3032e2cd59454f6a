/*
 * Reads the cube settings from the first qxcontrl row, then picks how the OLAP window starts from
 * those settings and from whether the cube file exists.
 */
#include "client/dashboards/cubestart.h"

#include "platform/odbc/selectrows.h"

const char* const kCubeRebuildQuestion =
    "Prebuilt DataWarehouse cube not available - do you want to temporarily rebuild the "
    "DataWarehouse now";
const char* const kCubeUnavailable =
    "Data Warehouse Cube not currently available - please contact your system administrator";

TCubeSettings ReadCubeSettings(THdbc& db) {
    const TRows r =
        SelectRows(db, QStringLiteral("select cubelive, cubefile, cubenfrb from qxcontrl"));
    // With no settings row all three strings are empty, and ChooseCubeStart then gives Live
    // because CubeLive is not 'F'.
    if (r.IsEmpty()) return {};
    return {r.Value(0, 0).toString().trimmed(), r.Value(0, 1).toString().trimmed(),
            r.Value(0, 2).toString().trimmed()};
}

TCubeStart ChooseCubeStart(const TCubeSettings& settings, bool fileExists) {
    // Only an exact 'F' (after trimming) asks for the file. For example, 'F' with the file missing
    // gives AskRebuild when cubenfrb is 'T' and Unavailable when it is anything else.
    if (settings.CubeLive != QLatin1String("F")) return TCubeStart::Live;
    if (fileExists) return TCubeStart::File;
    return settings.RebuildWhenMissing == QLatin1String("T") ? TCubeStart::AskRebuild
                                                             : TCubeStart::Unavailable;
}
