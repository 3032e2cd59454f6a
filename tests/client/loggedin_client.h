// quenrix's main window logged in on a fresh data area of each kind, for
// tests of the module windows it opens. SetUp makes the data area (seed it
// in the derived SetUp, after this one); LogIn shows the main window.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QVariant>
#include <memory>

#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/clientsession.h"
#include "tests/support/mdiwindows.h"
#include "tests/support/testapp.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

class LoggedInClient : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        TestApplication();
        session_ = std::make_unique<ClientSession>(GetParam());
    }
    void TearDown() override { LogOut(); }
    THdbc& Db() { return session_->Db(); }
    QVariant One(const QString& sql) { return SelectValue(Db(), sql); }
    int Count(const QString& sql) { return One(sql).toInt(); }
    // Logs in (ADMIN by default) and shows the main window.
    TMainScreen* LogIn(const QString& user = "ADMIN", const QString& password = QString()) {
        main_ =
            session_->LogIn(user, password.isEmpty() ? session_->Area().AdminPassword() : password);
        EXPECT_TRUE(main_->LoginOK);
        main_->resize(1200, 800);
        QApplication::setActiveWindow(main_.get());
        return main_.get();
    }
    // Chooses a menu item (which must be shown and enabled) and returns the
    // module window of class T it opened.
    template <class T>
    T* OpenFromMenu(const char* menuItem) {
        QAction* item = FindMenuItem(main_.get(), menuItem);
        EXPECT_TRUE(item && item->isEnabled() && item->isVisible()) << menuItem;
        if (!item) return nullptr;
        DeleteClosedWindows();
        item->trigger();
        T* w = LatestWindow<T>(main_->MdiArea());
        EXPECT_NE(w, nullptr) << menuItem;
        return w;
    }
    void LogOut() {
        if (main_) main_->close();
        main_.reset();
        DeleteClosedWindows();
    }

    std::unique_ptr<ClientSession> session_;
    std::unique_ptr<TMainScreen> main_;
};
