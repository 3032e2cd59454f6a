// Starts the settings row's remote-control program for a client contact,
// with the contact's parameter as its one argument (no shell); a relative
// program is taken from the data area's folder. False, after saying why,
// when it cannot be started.
//
//   StartRemoteControl(frame, "BOB", "ACME");
#pragma once

#include <QString>

class TMainFrame;

bool StartRemoteControl(TMainFrame& frame, const QString& contactCode, const QString& clientCode);
