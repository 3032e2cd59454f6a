// The command line of a program that logs in through the login window: data
// area, user and password. The password of a three-argument start is wiped
// from the process's argument memory, so that other users cannot read it in
// the process list; the returned list keeps it for the login.
//
//   TGuardedApplication app(argc, argv);   // takes the toolkit's options out
//   const QStringList arguments = TakeLoginArguments(argc, argv);
#pragma once

#include <QStringList>

QStringList TakeLoginArguments(int argc, char** argv);
