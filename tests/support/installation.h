// A data area as a user's machine has it: a unixODBC data source for the
// test database, a quendata.ini in a folder of its own that lists it as
// "Main", and programs copied into that folder's bin/, so that they read
// that file. The data source is removed again at the end.
//
//   TestDataArea area(Backend::Sqlite);
//   TestInstallation install(area, "QxLogin");
//   QString quenrix = install.Install("quenrix");   // <dir>/bin/quenrix
#pragma once

#include <QString>
#include <QTemporaryDir>

class TestDatabase;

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
