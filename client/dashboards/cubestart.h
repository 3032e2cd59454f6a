// How the OLAP window gets its cube, from the settings row (qxcontrl):
// `cubelive` 'F' asks for the prebuilt cube file `cubefile`; when that file
// is missing, `cubenfrb` 'T' offers to build the cube live instead.
//
//   TCubeSettings s = ReadCubeSettings(db);
//   switch (ChooseCubeStart(s, QFileInfo::exists(file))) ...
#pragma once

#include <QString>

class THdbc;

struct TCubeSettings {
    QString CubeLive;
    QString CubeFile;
    QString RebuildWhenMissing;
};

enum class TCubeStart {
    Live,         // build from the database
    File,         // load the prebuilt file
    AskRebuild,   // the file is missing: ask whether to build live
    Unavailable,  // the file is missing and may not be replaced
};

TCubeSettings ReadCubeSettings(THdbc& db);
TCubeStart ChooseCubeStart(const TCubeSettings& settings, bool fileExists);

extern const char* const kCubeRebuildQuestion;
extern const char* const kCubeUnavailable;
