/*
 * Reads the remote-control program from the settings row and the contact's rcparam as its only
 * argument, both trimmed; missing rows leave them empty.
 */
#include "client/calls/remotecontrol.h"

#include "platform/odbc/hstmt.h"

TRemoteControlCommand RemoteControlCommand(THdbc& db, const QString& contactCode,
                                           const QString& clientCode) {
    TRemoteControlCommand command;
    {
        THstmt s(db);
        s.SetSQL(QStringLiteral("select rc_prg_exe from qxcontrl"));
        s.Execute();
        if (s.Fetch()) command.Program = s.Column(0).toString().trimmed();
    }
    THstmt s(db);
    // Without a client, the contact is matched on its code alone, and the first row fetched, from
    // any company, is used.
    if (clientCode.trimmed().isEmpty()) {
        s.SetSQL(QStringLiteral("select rcparam from qxclicon where clpercode = :contact"));
    } else {
        s.SetSQL(QStringLiteral(
            "select rcparam from qxclicon where clpercode = :contact and cl_code = :client"));
        s.ParamByName(QStringLiteral("client")) = clientCode.trimmed();
    }
    s.ParamByName(QStringLiteral("contact")) = contactCode.trimmed();
    s.Execute();
    if (s.Fetch()) {
        const QString parameter = s.Column(0).toString().trimmed();
        // A blank parameter adds no argument at all, rather than an empty one.
        if (!parameter.isEmpty()) command.Arguments << parameter;
    }
    return command;
}
