/*
 * Looks up the remote-control command for a client contact and starts its program detached. It
 * reports each failure to the user against the main window and returns whether the start
 * succeeded.
 */
#include "client/main/widgets/remotecontrollaunch.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>

#include "client/calls/remotecontrol.h"
#include "client/main/qxdata.h"
#include "client/main/widgets/mainframe.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/ui/messages.h"

bool StartRemoteControl(TMainFrame& frame, const QString& contactCode, const QString& clientCode) {
    TData* data = frame.UserData();
    // Without user data it returns false without a message.
    if (!data) return false;
    QWidget* owner = frame.FrameWindow();
    TRemoteControlCommand command;
    try {
        // A lookup error is shown as its message and ends the launch.
        command = RemoteControlCommand(data->Hdbc1, contactCode, clientCode);
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), owner);
        return false;
    }
    QString program = command.Program;
    // A relative program such as "rc/view.exe" is resolved against the data area's folder; an
    // absolute one is used as is.
    if (!program.isEmpty() && QFileInfo(program).isRelative())
        program = QDir(frame.DataAreaDirectory()).filePath(program);
    const QFileInfo info(program);
    if (command.Program.isEmpty() || !info.isFile()) {
        ui::ShowError(QStringLiteral("Remote Control software not found - cannot connect"), owner);
        return false;
    }
    // startDetached passes the arguments without a shell and does not wait for the program to
    // finish.
    if (!QProcess::startDetached(info.absoluteFilePath(), command.Arguments)) {
        ui::ShowError(QStringLiteral("Remote Control software could not be started"), owner);
        return false;
    }
    return true;
}
