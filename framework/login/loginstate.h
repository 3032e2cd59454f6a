// The login state every program's main window holds once a user has logged
// in: filled by the login window, read by everyone.
#pragma once

#include <QString>

struct TLoginState {
    QString DataSourceName;
    QString DataAreaName;  // the data area's name as quendata.ini lists it
    QString DatabaseKind;
    QString UserCode;      // the user's code as stored
    QString UserPassword;  // as typed; kept in memory only
    bool IsAdmin = false;
    bool LoginOK = false;
};
