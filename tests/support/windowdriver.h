// Drives the windows of a program a test starts as a process, as a user
// would: a Qt input plugin of the kit (tests/support/windowdriver/) is
// loaded into the program through Qt's own plugin variables and does the
// steps in order, each once its control is shown and enabled (see the
// plugin for the steps). The program itself has no way in for tests.
//
//   InstalledProgram q(Backend::Sqlite, "quenadmin", "QxProc");
//   DriveWindows(q.Environment(), dir.filePath("steps"),
//                {"menu VerifyDatabase1", "tick cbFixNow", "click Button1"});
//   auto run = q.Start({"Main", "ADMIN", q.Area().AdminPassword()});
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Writes the steps to `stepsFile` and sets the environment of the runs to
// load the driver.
void DriveWindows(QProcessEnvironment& env, const QString& stepsFile, const QStringList& steps);
