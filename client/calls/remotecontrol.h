// The remote-control program of the settings row (rc_prg_exe) and the
// argument it is started with for a client contact: the contact's rcparam,
// passed as one argument (none when it is blank). The program is started
// directly, never through a shell, so nothing in the parameter is read as a
// command.
#pragma once

#include <QString>
#include <QStringList>

class THdbc;

struct TRemoteControlCommand {
    QString Program;
    QStringList Arguments;
};

// The contact is found by its whole key when the client is given.
TRemoteControlCommand RemoteControlCommand(THdbc& db, const QString& contactCode,
                                           const QString& clientCode = QString());
