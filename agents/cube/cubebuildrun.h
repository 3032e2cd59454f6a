// The cube build of quencube, without a screen: "CUBE BUILDER - Started
// Cube Build" in the system log, the cube of the calls built and saved with
// its layout to the settings row's cube file, "CUBE BUILDER - Ended Cube
// Build". A build or save that fails is logged as "CUBE BUILDER - Build
// failed - " and the message, and the end line is not written.
//
//   QString failure = RunCubeBuild(data, QFileInfo(dataAreaFile).absolutePath(), "Main");
//   if (!failure.isEmpty()) ...   // the failure line, as logged
#pragma once

#include <QString>

namespace quencube {

class TData;

inline const QString kStartedLine = QStringLiteral("CUBE BUILDER - Started Cube Build");
inline const QString kEndedLine = QStringLiteral("CUBE BUILDER - Ended Cube Build");
inline const QString kFailedLine = QStringLiteral("CUBE BUILDER - Build failed - ");

// Returns "" after a build saved (its file in `savedFile`), else the
// failure line. The cube records the data area it was built from; a relative
// cube file is the data area's own (CallCubeFile).
QString RunCubeBuild(TData& data, const QString& dataAreaFolder, const QString& dataArea,
                     QString* savedFile = nullptr);

}  // namespace quencube
