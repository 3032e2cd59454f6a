// Closing a change project: the project takes the chosen status and, when
// the settings row's calls_cmop says the calls close with their project
// ("C", "D" or "E"), every call linked to it that is still open is closed
// with "Call Closed by CM Project Closure". The calls to close are read
// first; the status and every close are written in one transaction, so a
// close that fails leaves the project and all its calls as they were and
// the close can be tried again.
//
//   TProjectClose close;
//   close.ProjectNumber = 12;
//   close.Status = "DONE";
//   close.UserCode = "ADMIN";
//   close.Moment = clock.Now();
//   for (double call : CloseProject(db, close)) host.RefreshCallScreen(call);
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class THdbc;

// The settings row's calls_cmop (upper case, "" when unset).
QString ProjectCallOption(THdbc& db);
// Whether closing a project closes its open calls under the option.
bool ClosingClosesCalls(const QString& option);
// Whether a project with this status may still be closed: a status is set
// and it is not "DONE".
bool ProjectClosable(const QString& status);

struct TProjectClose {
    double ProjectNumber = 0;
    QString Status;
    QString UserCode;
    QDateTime Moment;
};

// The open calls linked to the project, by number.
QList<double> OpenProjectCalls(THdbc& db, double projectNumber);
// Closes the project as above and returns the calls it closed. Raises what
// refused a close (ECloseCall, EOdbcError); nothing is written then.
QList<double> CloseProject(THdbc& db, const TProjectClose& close);
