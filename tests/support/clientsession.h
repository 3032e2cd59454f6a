// quenrix's main window on a fresh data area of either kind, as the client
// tests log in: a data-area file that lists the area as "Main", and a login
// from the command line (data area, user, password).
//
//   ClientSession s(Backend::Sqlite);
//   s.AddUser("JANE", "pw");
//   auto w = s.LogIn("JANE", "pw");      // shown; w->LoginOK says how it went
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "tests/support/dataarea.h"

class THdbc;
class TMainScreen;

class ClientSession {
public:
    explicit ClientSession(Backend b);
    ~ClientSession();

    TestDataArea& Area() { return area_; }
    THdbc& Db() { return *db_; }
    QString IniFile() const { return ini_; }
    // A user row with the password's digest; admin is "T" or "F".
    void AddUser(const QString& code, const QString& password, const QString& admin = "F");
    // The main window after its first show, on the screen unless show is false.
    std::unique_ptr<TMainScreen> LogIn(const QString& user, const QString& password,
                                       bool show = true);

private:
    TestDataArea area_;
    std::unique_ptr<THdbc> db_;
    QTemporaryDir dir_;
    QString ini_;
};
