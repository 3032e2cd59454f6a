// The settings-row options the call window works by, read once when it
// opens.
#pragma once

#include <QString>

class THdbc;

struct TCallSettings {
    QString DefaultClient;       // def_client: filled into a new call
    bool EditClient = true;      // def_edcli = "T": the client fields are shown
    bool RemoteEnabled = false;  // rc_enable = "T": the remote-control button is shown
    QString RemoteCaption;       // rc_but_cap
    // calls_cmop: what linking to a change project does. "A" leave the call
    // open, "B" close it at once, "C" close it when the project closes, "D"
    // the same but the call can no longer be closed here, "E" the same and
    // it can no longer be edited either.
    QString ChangeOption;
    bool BirthdayNotice = false;  // cl_bday = "T"

    static TCallSettings Read(THdbc& db);
};
