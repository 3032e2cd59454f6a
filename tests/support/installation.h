// A data area as a user's machine has it: a unixODBC data source for the
// test database, a quendata.ini in a folder of its own that lists it as
// "Main", and programs copied into that folder's bin/, so that they read
// that file. The data source is removed again at the end.
//
//   TestDataArea area(Backend::Sqlite);
//   TestInstallation install(area, "QxLogin");
//   QString quenrix = install.Install("quenrix");   // <dir>/bin/quenrix
//
// InstalledProgram is the whole fixture for tests of a program run as a
// process: a fresh data area, the program installed for it, a connection for
// checking what the program wrote, and Start() for each run.
//
//   InstalledProgram q(Backend::Sqlite, "quenmail", "QxMail");
//   q.Environment().remove("DISPLAY");
//   auto run = q.Start({"Main", "ADMIN", q.Area().AdminPassword()});
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "tests/support/dataarea.h"

class TestDatabase;
class THdbc;

class TestInstallation {
public:
    // The data source is named dsnPrefix + a number unique in the process.
    TestInstallation(const TestDatabase& database, const QString& dsnPrefix);
    ~TestInstallation();
    TestInstallation(const TestInstallation&) = delete;
    TestInstallation& operator=(const TestInstallation&) = delete;

    QString Dsn() const { return dsn_; }
    QString IniFile() const;  // <dir>/quendata.ini
    QString FilePath(const QString& name) const { return dir_.filePath(name); }
    // Copies build/bin/<program> into <dir>/bin; returns the copy's path.
    QString Install(const QString& program);

private:
    QTemporaryDir dir_;
    QString dsn_;
};

class InstalledProgram {
public:
    InstalledProgram(Backend b, const QString& program, const QString& dsnPrefix);
    ~InstalledProgram();

    TestDataArea& Area() { return area_; }
    TestInstallation& Installation() { return install_; }
    THdbc& Db() { return *db_; }
    QString Program() const { return program_; }
    // What each run gets: this process's environment until changed.
    QProcessEnvironment& Environment() { return env_; }
    // A started run, its output and errors on one channel.
    std::unique_ptr<QProcess> Start(const QStringList& args);

private:
    TestDataArea area_;
    TestInstallation install_;
    QString program_;
    std::unique_ptr<THdbc> db_;
    QProcessEnvironment env_;
};
