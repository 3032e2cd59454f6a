// What a record navigator needs from the program that runs it: the
// connection for rights, audit lines, record locks, counters and the
// dictionary; the logged-in user's code; the database kind; and the routine
// that writes one line of the system log.
//
// A program sets the default host once after login; a navigator may be given
// its own (tests give each of two users one).
//
//   TNavigatorHost host;
//   host.Connection = &Data->Hdbc1;
//   host.UserCode = MainScreen->UserCode;
//   host.DatabaseKind = MainScreen->DatabaseKind;
//   host.LogEvent = [](const QString& text) { Data->LogEvent(text); };
//   SetDefaultNavigatorHost(host);
#pragma once

#include <QString>
#include <functional>

class THdbc;

struct TNavigatorHost {
    THdbc* Connection = nullptr;  // nothing database-related happens without it
    QString UserCode;
    QString DatabaseKind;  // "F", "C1", "C2" ...
    // Writes one qxsyslog line (time, user, text). When empty the line is
    // written on Connection.
    std::function<void(const QString& text)> LogEvent;

    bool IsSet() const { return Connection != nullptr; }
};

void SetDefaultNavigatorHost(const TNavigatorHost& host);
const TNavigatorHost& DefaultNavigatorHost();
