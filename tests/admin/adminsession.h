// quenadmin's main window on a fresh data area of either kind: a data-area
// file that lists the area as "Main", and a login from the command line
// (data area, user, password) or through the login window.
//
//   AdminSession s(Backend::Sqlite);
//   auto w = s.LogIn("ADMIN", s.Area().AdminPassword());   // shown when logged in
//   EXPECT_FALSE(AnyWindowShown());                         // quenadmin has ended
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "admin/shell/widgets/mainscreen.h"
#include "framework/login/widgets/splashform.h"
#include "platform/odbc/hdbc.h"
#include "tests/support/dataarea.h"
#include "tests/support/modalwatch.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"

class AdminSession {
public:
    explicit AdminSession(Backend b) : area_(b) {
        TestApplication();
        db_ = area_.Connect();
        ini_ = WriteMainDataAreaFile(dir_.path(), "unused", area_);
    }

    TestDataArea& Area() { return area_; }
    THdbc& Db() { return *db_; }
    void AddUser(const QString& code, const QString& password, const QString& admin) {
        SeedUser(*db_, code).Password(password).Person("Jo", "Doe", admin).Insert();
    }
    // The main window before its first show; args as on the command line.
    std::unique_ptr<quenadmin::Tmainscreen> Screen(const QStringList& args) {
        TSplashForm::ConnectionMade = false;
        auto w = std::make_unique<quenadmin::Tmainscreen>();
        w->DataAreaFile = ini_;
        w->Arguments = args;
        w->ConnectStringOverride = area_.ConnectString();
        return w;
    }
    // Shown, after its first show ran the login. A login that fails shows
    // the login window: the test fails and the window is closed.
    std::unique_ptr<quenadmin::Tmainscreen> LogIn(const QString& user, const QString& password) {
        auto w = Screen({"Main", user, password});
        auto refused = WhenModalShows<TSplashForm>([](TSplashForm* f) {
            ADD_FAILURE() << "the login was refused";
            f->reject();
        });
        w->show();
        w->FormShow();
        return w;
    }

private:
    TestDataArea area_;
    std::unique_ptr<THdbc> db_;
    QTemporaryDir dir_;
    QString ini_;
};

// Whether the program would still run: a top-level window is shown.
inline bool AnyWindowShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return true;
    return false;
}
