// The agents' lines on the standard error, where a service manager's
// journal keeps them: an agent started without a display writes its log
// lines there as well, and an unattended start that is refused says why,
// with the data area and user it was started for.
//
//   if (RunsHeadless()) PrintAgentLine("qxescal", "Started on data area Main as user ADMIN");
//   PrintAgentLine("quenmail", RefusalText({"Main", "jane", pw}, "Incorrect Password"));
//   // quenmail: data area Main, user JANE: Incorrect Password
#pragma once

#include <QString>
#include <QStringList>

// True on a platform without a screen (offscreen, minimal).
bool RunsHeadless();

// "<program>: <text>" on the standard error, flushed.
void PrintAgentLine(const QString& program, const QString& text);

// The text with the data area and user of a login command line (data area,
// user, password) in front; the password is never part of it.
QString RefusalText(const QStringList& loginArguments, const QString& text);
