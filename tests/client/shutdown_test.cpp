// The system shutdown window and the password change in the running client:
// the switch both ways with message and minutes, the users whose login lock
// is held, a switch and a counter changed meanwhile by another program, and
// the password change with its refusals.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "client/main/widgets/mainmenu.h"
#include "client/users/widgets/chgpword.h"
#include "client/users/widgets/sysshut.h"
#include "framework/login/loginlock.h"
#include "framework/login/passworddigest.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"
#include "tests/client/loggedin_client.h"
#include "tests/support/mdiwindows.h"
#include "tests/support/screenshot.h"
#include "tests/support/userinput.h"

namespace {

const QString kDeny = "Deny Logins and Eject all currently logged in users";
const QString kAllow = "Make system available and allow logins";

class Shutdown : public LoggedInClient {
protected:
    void Exec(const QString& sql) { Db().ExecSQL(sql); }
    QStringList Column(QTableWidget* grid, int column) {
        QStringList values;
        for (int r = 0; r < grid->rowCount(); ++r)
            values << (grid->item(r, column) ? grid->item(r, column)->text() : QString());
        return values;
    }
    QString Setting(const char* column) {
        return One(QStringLiteral("select %1 from qxcontrl").arg(column)).toString().trimmed();
    }
};

// The switch offers the other state, stores it with the typed message and
// minutes (blank minutes are 0), writes the audit line and closes; the
// window opened again shows what was stored.
TEST_P(Shutdown, SwitchesBothWaysWithMessageAndMinutes) {
    Exec("update qxsysact set recaudit = 'T' where id = 'ADSS'");
    Exec("update qxcontrl set sysavail = 'T', sysavailms = '', sysavailmn = 0");
    LogIn();
    ui::ScriptedAnswerer answers;
    const struct {
        QString caption, status, message, minutes;
        QString storedAvail;
        int storedMinutes;
    } cases[] = {
        {kDeny, "System is currently operational", "Back at noon", "15", "F", 15},
        {kAllow, "System is currently down, only user ADMIN can login", "", "", "T", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        auto* w = OpenFromMenu<TSystemShutdown>("miSystemShutdown");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "System Shutdown");
        EXPECT_EQ(w->sbSwitch->text(), c.caption);
        EXPECT_EQ(w->sbStatus->text(), c.status);
        SaveScreenshot(w->window(),
                       QStringLiteral("sysshut_%1_%2")
                           .arg(NameOf(GetParam()), c.storedAvail == "F" ? QStringLiteral("up")
                                                                         : QStringLiteral("down")));
        w->memShutDownMessage->selectAll();
        if (c.message.isEmpty())
            PressKey(w->memShutDownMessage, Qt::Key_Delete);
        else
            TypeText(w->memShutDownMessage, c.message);
        w->shutdownminutes->selectAll();
        if (c.minutes.isEmpty())
            PressKey(w->shutdownminutes, Qt::Key_Delete);
        else
            TypeText(w->shutdownminutes, c.minutes);
        ClickOn(w->sbSwitch);
        EXPECT_EQ(LatestWindow<TSystemShutdown>(main_->MdiArea()), nullptr);
        EXPECT_EQ(Setting("sysavail"), c.storedAvail);
        EXPECT_EQ(Setting("sysavailms"), c.message);
        EXPECT_EQ(One("select sysavailmn from qxcontrl").toInt(), c.storedMinutes);
        if (c.storedAvail == "F") {
            w = OpenFromMenu<TSystemShutdown>("miSystemShutdown");
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->memShutDownMessage->toPlainText(), c.message);
            EXPECT_EQ(w->shutdownminutes->text(), c.minutes);
            ClickOn(w->sbClose);
        }
    }
    EXPECT_EQ(Count("select count(*) from qxsyslog where lguser = 'ADMIN' and "
                    "lgevent = 'User initiated system shutdown'"),
              2);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("; ").toStdString();
}

// Another administrator switched the system down and a counter was taken
// while this window was open: the switch keeps both (it sets the state its
// caption offered and writes only the three availability columns).
TEST_P(Shutdown, KeepsASwitchAndACounterMadeMeanwhile) {
    Exec("update qxcontrl set sysavail = 'T', l_callno = 100");
    LogIn();
    ui::ScriptedAnswerer answers;
    auto* w = OpenFromMenu<TSystemShutdown>("miSystemShutdown");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->sbSwitch->text(), kDeny);
    auto other = session_->Area().Connect();
    other->ExecSQL("update qxcontrl set sysavail = 'F', sysavailms = 'Other', l_callno = 101");
    w->memShutDownMessage->selectAll();
    TypeText(w->memShutDownMessage, "Mine");
    ClickOn(w->sbSwitch);
    EXPECT_EQ(Setting("sysavail"), "F");
    EXPECT_EQ(Setting("sysavailms"), "Mine");
    EXPECT_EQ(One("select l_callno from qxcontrl").toInt(), 101);
}

// The grid lists every user whose login lock is held: the administrator's
// own, another program's after "Refresh"; a lock entry nobody holds is
// not listed.
TEST_P(Shutdown, ListsTheUsersWhoseLockIsHeld) {
    session_->AddUser("JANE", "pw");
    session_->AddUser("BOB", "pw");
    Exec("update qxusers set firstname = 'Jane', sname = 'Roe' where code = 'JANE'");
    Exec("update qxusers set lckfile = '" +
         QString(GetParam() == Backend::Sqlite ? "F4242421" : "4242421") + "' where code = 'BOB'");
    LogIn();
    ui::ScriptedAnswerer answers;
    auto* w = OpenFromMenu<TSystemShutdown>("miSystemShutdown");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->sgUsersLoggedIn->horizontalHeaderItem(0)->text(), "User ID");
    EXPECT_EQ(w->sgUsersLoggedIn->horizontalHeaderItem(1)->text(), "User Name");
    EXPECT_EQ(Column(w->sgUsersLoggedIn, 0), QStringList({"ADMIN"}));

    auto other = session_->Area().Connect();
    TLoginLock janesProgram;
    StoreLockSpec(*other, "JANE", janesProgram.TakeLock(*other, KindOf(GetParam())));
    ClickOn(w->BtnRefresh);
    EXPECT_EQ(Column(w->sgUsersLoggedIn, 0), QStringList({"ADMIN", "JANE"}));
    EXPECT_EQ(Column(w->sgUsersLoggedIn, 1).last(), "Jane Roe");
    janesProgram.ReleaseLock(*other);
}

// The password change refuses a wrong old password and a confirmation that
// differs, storing nothing and keeping the boxes; otherwise it stores the
// new digest (the empty password's too) and closes.
TEST_P(Shutdown, ChangesTheOwnPassword) {
    session_->AddUser("JANE", "old");
    LogIn("JANE", "old");
    ui::ScriptedAnswerer answers;
    const struct {
        const char* oldPw;
        const char* newPw;
        const char* confirm;
        QString error;
        QString stored;  // the digest afterwards
    } cases[] = {
        {"wrong", "abc", "abc", "Your current password is incorrect", PasswordDigest("old")},
        {"old", "abc", "abd", "Password does not match verification password",
         PasswordDigest("old")},
        {"old", "abc", "abc", "", "900150983CD24FB0D6963F7D28E17F72"},
        {"abc", "", "", "", "D41D8CD98F00B204E9800998ECF8427E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oldPw + std::string(" -> ") + c.newPw + "/" + c.confirm);
        answers.Clear();
        auto* w = OpenFromMenu<TfrmChangePassword>("miChangePassword");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "Change Password");
        EXPECT_EQ(w->SBSave->text(), "Change and Exit");
        TypeText(w->edoldpass, c.oldPw);
        TypeText(w->ednewpass, c.newPw);
        TypeText(w->edconfnewpas, c.confirm);
        if (!c.error.isEmpty() && c.oldPw == std::string("wrong"))
            SaveScreenshot(w->window(), QStringLiteral("chgpword_%1").arg(NameOf(GetParam())));
        ClickOn(w->SBSave);
        EXPECT_EQ(answers.Texts(), c.error.isEmpty() ? QStringList() : QStringList{c.error});
        EXPECT_EQ(One("select password from qxusers where code = 'JANE'").toString().trimmed(),
                  c.stored);
        if (c.error.isEmpty()) {
            EXPECT_EQ(LatestWindow<TfrmChangePassword>(main_->MdiArea()), nullptr);
        } else {
            ASSERT_EQ(LatestWindow<TfrmChangePassword>(main_->MdiArea()), w);
            EXPECT_EQ(w->ednewpass->text(), c.newPw);
            ClickOn(w->SpeedButton4);
        }
    }
}

// The old password is checked against the stored digest exactly as the
// login checks it: a digest stored in lower case, which the login refuses,
// does not let the password be changed either.
TEST_P(Shutdown, TheOldPasswordIsCheckedAsTheLoginChecksIt) {
    session_->AddUser("JANE", "old");
    LogIn("JANE", "old");
    const QString lower = PasswordDigest("old").toLower();
    Exec("update qxusers set password = '" + lower + "' where code = 'JANE'");
    ui::ScriptedAnswerer answers;
    auto* w = OpenFromMenu<TfrmChangePassword>("miChangePassword");
    ASSERT_NE(w, nullptr);
    TypeText(w->edoldpass, "old");
    TypeText(w->ednewpass, "new");
    TypeText(w->edconfnewpas, "new");
    ClickOn(w->SBSave);
    EXPECT_EQ(answers.Texts(), QStringList{"Your current password is incorrect"});
    EXPECT_EQ(One("select password from qxusers where code = 'JANE'").toString().trimmed(), lower);
    ClickOn(w->SpeedButton4);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Shutdown, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
