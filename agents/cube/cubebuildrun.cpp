/*
 * Runs one cube build between a start line and an end line in the system log. Any std::exception
 * from the cube's setup, refresh, layout or save becomes the failure line, which is logged and
 * returned. Callers therefore need no try block of their own.
 */
#include "agents/cube/cubebuildrun.h"

#include "agents/cube/cubedata.h"
#include "framework/calls/callcube.h"
#include "platform/cube/cube.h"
#include "platform/odbc/exceptionmessage.h"

namespace quencube {

QString RunCubeBuild(TData& data, const QString& dataAreaFolder, const QString& dataArea,
                     QString* savedFile) {
    data.LogEvent(kStartedLine);
    try {
        TCube cube(data.Hdbc1);
        cube.RecordSource = CallCubeRecordSource();
        cube.DataArea = dataArea;
        cube.Refresh();
        SetCallCubeLayout(cube);
        const QString cubefile =
            data.TSystemParams.FieldByName(QStringLiteral("cubefile")).AsString();
        const QString file = CallCubeFile(cubefile, dataAreaFolder, dataArea);
        cube.SaveToFile(file, 1);
        // savedFile is written only after SaveToFile returns, so a failed build leaves it
        // untouched.
        if (savedFile) *savedFile = file;
    } catch (const std::exception& e) {
        const QString line = kFailedLine + ExceptionMessage(e);
        data.LogEvent(line);
        return line;
    }
    data.LogEvent(kEndedLine);
    return QString();
}

}  // namespace quencube
