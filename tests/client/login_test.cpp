/*
 * Tests the main window's login path against a real data area of each backend. LoginFixture builds
 * a data area, lists it in its own data-area file, seeds the user JANE and hands out main windows
 * pointed at that file. Each test then calls FormShow, which either logs in at once from three
 * arguments or opens the login window as a modal; WhenModalShows callbacks fill that window in and
 * dismiss it. ScriptedAnswerer records the message texts shown while it lives. The qxsyslog rows
 * and the qxusers lock column show what a login or logout wrote. One test without a backend
 * parameter reads a data-area file through TSplashForm and a stub host.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "client/main/qxdata.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "framework/login/widgets/splashform.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/support/dataarea.h"
#include "tests/support/installation.h"
#include "tests/support/modalwatch.h"
#include "tests/support/odbcenv.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

namespace {

// Each fixture and test calls this before it creates any widget, because Qt widgets need a
// QApplication.
QApplication& App() { return TestApplication(); }

// A data area registered as a DSN and listed in a quendata.ini of its own.
class LoginFixture {
public:
    // area_ is declared before install_, so it is built first and install_ can take it. The seeded
    // JANE has the password "jane pw" and is not an administrator.
    explicit LoginFixture(Backend b) : area_(b), install_(area_, "QxLogin") {
        App();
        db_ = area_.Connect();
        AddUser("JANE", "jane pw");
    }
    // admin goes to Person as given. "T" makes an administrator, as BOSS is in
    // OnlyAdminWhileTheSystemIsDown.
    void AddUser(const QString& code, const QString& password, const QString& admin = "F") {
        SeedUser(*db_, code).Password(password).Person("Jane", "Doe", admin).Insert();
    }
    QVariant One(const QString& sql) { return SelectValue(*db_, sql); }
    // Counts qxsyslog rows whose lgevent equals text exactly. The text is pasted inside quotes as
    // it stands, so callers pass plain event names that hold no single quote.
    long LogLines(const QString& text) {
        return One(QStringLiteral("select count(*) from qxsyslog where lgevent = '%1'").arg(text))
            .toLongLong();
    }
    // The static TSplashForm::ConnectionMade is cleared for each new window so that no earlier
    // window's connection carries over. The window is not shown yet. args are, in order, the data
    // area name, the user and the password, and FormShow acts on them.
    std::unique_ptr<TMainScreen> Screen(const QStringList& args) {
        TSplashForm::ConnectionMade = false;
        auto w = std::make_unique<TMainScreen>();
        w->DataAreaFile = install_.IniFile();
        w->Arguments = args;
        return w;
    }
    QString Ini() const { return install_.IniFile(); }
    QString Dsn() const { return install_.Dsn(); }
    TestDataArea& Area() { return area_; }
    THdbc& Db() { return *db_; }

private:
    TestDataArea area_;
    TestInstallation install_;
    std::unique_ptr<THdbc> db_;
};

// Traced through the file: "NoSeparator" and "Only;Two" are dropped. "DsnA;Area A;F\r\n" gives DSN
// DsnA, name "Area A" and type "F" with the CR removed. "DsnB;Area B;C2;extra" keeps everything
// after the second separator as its type. ";;" still makes an entry with three empty fields. That
// gives three entries, and the first is selected.
TEST(DataAreaFile, LinesAreReadAsTheySeparate) {
    App();
    QTemporaryDir dir;
    const QString ini = dir.filePath("quendata.ini");
    QFile f(ini);
    f.open(QIODevice::WriteOnly);
    f.write("NoSeparator\nOnly;Two\nDsnA;Area A;F\r\nDsnB;Area B;C2;extra\n;;\n");
    f.close();
    // A stub host without a data module, because reading the data-area file needs only the form.
    struct Host : TLoginHost {
        TLoginState s;
        TLoginState& LoginState() override { return s; }
        TDataModuleBase* CreateDataModule(const QString&, const QString&) override {
            return nullptr;
        }
        TDataModuleBase* DataModule() override { return nullptr; }
        void CheckIndex(const QString&, const QString&, const QString&,
                        const std::function<void(const QString&)>&) override {}
    } host;
    TSplashForm form(host);
    form.DataAreaFile = ini;
    form.ReadDataEnvs();
    ASSERT_EQ(form.cbDataEnv->count(), 3);
    EXPECT_EQ(form.cbDataEnv->itemText(0), "Area A");
    EXPECT_EQ(form.odbcdsn, QStringList({"DsnA", "DsnB", ""}));
    EXPECT_EQ(form.odbctype, QStringList({"F", "C2;extra", ""}));
    EXPECT_EQ(form.cbDataEnv->currentIndex(), 0);

    // A missing file must make ReadDataEnvs throw a std::exception whose text names the file. FAIL
    // runs only if nothing is thrown.
    form.DataAreaFile = dir.filePath("missing.ini");
    try {
        form.ReadDataEnvs();
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("missing.ini")) << e.what();
    }
}

// Runs against each backend listed in the INSTANTIATE_TEST_SUITE_P at the end of the namespace.
class LoginTest : public ::testing::TestWithParam<Backend> {};

// With all three arguments FormShow logs in without showing any message. The lock column then
// holds a value: on Sqlite this is "F" plus the name of a .LCK file in the area's directory, and
// on other backends it starts with a digit. Closing the window writes one logout line, clears the
// column and, on Sqlite, removes the file.
TEST_P(LoginTest, ThreeArgumentsLogInAtOnceAndCloseLogsOut) {
    LoginFixture fx(GetParam());
    ui::ScriptedAnswerer answers;
    auto w = fx.Screen({"main", "jane", "jane pw"});  // area and user in any letter case
    w->FormShow();
    // The recorded messages are joined into the failure text, so a failed login shows why.
    ASSERT_TRUE(w->LoginOK) << answers.Texts().join("|").toStdString();
    EXPECT_EQ(answers.Count(), 0);
    EXPECT_EQ(w->UserCode, "JANE");
    EXPECT_FALSE(w->IsAdmin);
    EXPECT_EQ(w->DataSourceName, fx.Dsn());
    EXPECT_EQ(fx.LogLines("User logged in"), 1);
    EXPECT_TRUE(w->SysAvailTimer->isActive());
    EXPECT_EQ(w->StatusPanel1->text(), "You are accepting calls");
    EXPECT_EQ(w->StatusPanel2->text(), "You have 0 open calls");
    const QString lock = fx.One("select lckfile from qxusers where code = 'JANE'").toString();
    EXPECT_FALSE(lock.isEmpty());
    if (GetParam() == Backend::Sqlite) {
        EXPECT_TRUE(lock.startsWith('F'));
        EXPECT_TRUE(QFile::exists(fx.Area().Dir() + "/" + lock.mid(1) + ".LCK"));
    } else {
        EXPECT_TRUE(lock.at(0).isDigit());
    }
    // Closing the main window is what logs the user out. The checks that follow rely on it.
    w->close();
    EXPECT_EQ(fx.LogLines("User logged out"), 1);
    EXPECT_TRUE(fx.One("select lckfile from qxusers where code = 'JANE'").toString().isEmpty());
    if (GetParam() == Backend::Sqlite) {
        EXPECT_FALSE(QFile::exists(fx.Area().Dir() + "/" + lock.mid(1) + ".LCK"));
    }
}

// Each case starts refused with its message. A case with retryPassword gets a login window whose
// password box is cleared; retyping there logs in. Otherwise Exit leaves LoginOK false. The data
// area box stays hidden unless the area name itself was the wrong one.
TEST_P(LoginTest, RefusalsShowTheirMessageAndLetTheUserCorrect) {
    LoginFixture fx(GetParam());
    struct Case {
        QStringList args;
        const char* message;
        const char* retryPassword;  // typed into the shown window, then Login
    } cases[] = {
        {{"Main", "JANE", "wrong"}, "Incorrect Password", "jane pw"},
        {{"Main", "NOBODY", "x"}, "Invalid Username", nullptr},
        {{"Nowhere", "JANE", "jane pw"}, "Incorrect Database Name", nullptr},
    };
    // All cases share one fixture, so qxsyslog builds up across them. That is why the final check
    // expects exactly one login line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ui::ScriptedAnswerer answers;
        auto w = fx.Screen(c.args);
        bool shown = false;
        bool dataAreaVisible = true;
        // The callback runs when a TSplashForm is shown modally, while FormShow is still waiting.
        // The watch ends with each loop iteration.
        auto watch = WhenModalShows<TSplashForm>([&](TSplashForm* form) {
            shown = true;
            dataAreaVisible = form->cbDataEnv->isVisible();
            if (c.retryPassword) {
                EXPECT_TRUE(form->EdPassword->text().isEmpty());  // cleared after a refusal
                form->EdUsername->setText(c.args[1]);
                form->EdPassword->setText(c.retryPassword);
                ClickOn(form->BtLogin);
            } else {
                ClickOn(form->BtExit);
            }
        });
        w->FormShow();
        EXPECT_TRUE(shown);
        ASSERT_GE(answers.Count(), 1);
        EXPECT_EQ(answers.Texts().first(), c.message);
        EXPECT_EQ(w->LoginOK, c.retryPassword != nullptr);
        if (QString(c.message) != "Incorrect Database Name") {
            EXPECT_FALSE(dataAreaVisible);
        }
        w->close();
    }
    EXPECT_EQ(fx.LogLines("User logged in"), 1);  // only the corrected login
}

// The data-area file lists only a DSN that does not exist. The login window must show every field
// and no opening label. The one message names the database login it tried. The fixture's own area
// must get no qxsyslog row of any kind.
TEST_P(LoginTest, ADataSourceThatDoesNotAnswerWritesNothing) {
    LoginFixture fx(GetParam());
    QTemporaryDir dir;
    const QString ini = dir.filePath("quendata.ini");
    QFile f(ini);
    f.open(QIODevice::WriteOnly);
    f.write("QxNoSuchDataSource;Broken;C2\n");
    f.close();
    ui::ScriptedAnswerer answers;
    // w is built directly rather than through Screen, so the static flag is cleared here instead.
    TSplashForm::ConnectionMade = false;
    TMainScreen w;
    w.DataAreaFile = ini;
    w.Arguments = {"Broken", "JANE", "jane pw"};
    bool allShown = false;
    auto watch = WhenModalShows<TSplashForm>([&](TSplashForm* form) {
        allShown = form->cbDataEnv->isVisible() && form->EdUsername->isVisible() &&
                   !form->LbOpening->isVisible();
        ClickOn(form->BtExit);
    });
    w.FormShow();
    EXPECT_FALSE(w.LoginOK);
    ASSERT_EQ(answers.Count(), 1);
    EXPECT_TRUE(answers.Texts().first().startsWith("Unable to connect to the Database - "))
        << answers.Texts().first().toStdString();
    // The server connection names the database login it tried.
    EXPECT_TRUE(answers.Texts().first().contains(
        "Database login: \"JANE\", the user code typed (the data source QxNoSuchDataSource "
        "names no login)"))
        << answers.Texts().first().toStdString();
    EXPECT_TRUE(allShown);
    EXPECT_FALSE(TSplashForm::ConnectionMade);
    EXPECT_EQ(fx.One("select count(*) from qxsyslog").toLongLong(), 0);
}

// While sysavail is 'F', the administrator BOSS is refused with the maintenance message and gets
// no log line and no lock. ADMIN still logs in. A direct call to SysAvailTimerTimer must then
// leave both timers stopped.
TEST_P(LoginTest, OnlyAdminWhileTheSystemIsDown) {
    LoginFixture fx(GetParam());
    fx.AddUser("BOSS", "boss pw", "T");  // another administrator is refused too
    fx.Db().ExecSQL("update qxcontrl set sysavail = 'F'");
    {
        ui::ScriptedAnswerer answers;
        auto w = fx.Screen({"Main", "BOSS", "boss pw"});
        w->FormShow();
        EXPECT_EQ(answers.Texts(), QStringList{"System is currently down for maintenance"});
        EXPECT_EQ(fx.LogLines("User logged in"), 0);
        EXPECT_TRUE(fx.One("select lckfile from qxusers where code = 'BOSS'").toString().isEmpty());
    }
    {
        ui::ScriptedAnswerer answers;
        auto w = fx.Screen({"Main", "ADMIN", fx.Area().AdminPassword()});
        w->FormShow();
        EXPECT_EQ(answers.Count(), 0);
        EXPECT_TRUE(w->LoginOK);
        EXPECT_EQ(fx.LogLines("User logged in"), 1);
        w->SysAvailTimerTimer();  // the administrator is never shut down
        EXPECT_FALSE(w->SysAvailTimer->isActive());
        EXPECT_FALSE(w->SysShutdownTimer->isActive());
        w->close();
    }
}

// The first timer call finds the system available, so the availability timer keeps running. After
// sysavailmn is set to 5, the warning names 5 minutes. The availability timer then stops and the
// shutdown timer is set to 5 * 60000 = 300000 ms. TimerRunsOut fires that timer, which hides the
// window and logs the user out.
TEST_P(LoginTest, AnnouncedShutdownClosesTheProgramAfterTheCountdown) {
    LoginFixture fx(GetParam());
    ui::ScriptedAnswerer answers;
    auto w = fx.Screen({"Main", "JANE", "jane pw"});
    w->FormShow();
    ASSERT_TRUE(w->LoginOK);
    w->SysAvailTimerTimer();  // still available: nothing happens
    EXPECT_EQ(answers.Count(), 0);
    EXPECT_TRUE(w->SysAvailTimer->isActive());
    fx.Db().ExecSQL("update qxcontrl set sysavail = 'F', sysavailmn = 5");
    w->SysAvailTimerTimer();
    EXPECT_EQ(answers.Texts(),
              QStringList{"System going down in 5 minute(s) Please sign out of system NOW!!"});
    EXPECT_FALSE(w->SysAvailTimer->isActive());
    EXPECT_TRUE(w->SysShutdownTimer->isActive());
    EXPECT_EQ(w->SysShutdownTimer->interval(), 5 * 60000);
    // The window is shown first so that its being hidden after the countdown means something.
    w->show();
    ASSERT_TRUE(w->isVisible());
    TimerRunsOut(w->SysShutdownTimer);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(fx.LogLines("User logged out"), 1);
}

// A second data area listed first, so that the one chosen by the first
// argument is not the default choice.
QString TwoAreas(LoginFixture& fx, QTemporaryDir& dir) {
    // Copies the fixture's data-area file and puts an entry for a data source that does not exist,
    // named "Other", in front of it. out is closed when it leaves scope at the return, so the file
    // is complete before the caller reads it. dir must outlive every use of the path.
    QFile in(fx.Ini());
    in.open(QIODevice::ReadOnly);
    const QByteArray main = in.readAll();
    const QString ini = dir.filePath("quendata.ini");
    QFile out(ini);
    out.open(QIODevice::WriteOnly);
    out.write("QxNoSuchDataSource;Other;C2\n" + main);
    return ini;
}

// The first argument chooses the area without regard to letter case ("main", "MAIN"), even though
// "Other" is listed first, so the area box and its label stay hidden. A second argument goes into
// the user box as typed. The password box is empty, and focus starts in the user box either way.
TEST_P(LoginTest, OneOrTwoArgumentsShowTheWindowPrefilled) {
    LoginFixture fx(GetParam());
    QTemporaryDir dir;
    const QString ini = TwoAreas(fx, dir);
    struct Case {
        QStringList args;
        const char* user;  // shown in the user box
    } cases[] = {{{"main"}, ""}, {{"MAIN", "jane"}, "jane"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        ui::ScriptedAnswerer answers;
        auto w = fx.Screen(c.args);
        w->DataAreaFile = ini;
        bool dataAreaHidden = false;
        QString user, password;
        QString focus;
        auto watch = WhenModalShows<TSplashForm>([&](TSplashForm* form) {
            dataAreaHidden = !form->cbDataEnv->isVisible() && !form->LbDataArea->isVisible();
            user = form->EdUsername->text();
            password = form->EdPassword->text();
            focus = form->focusWidget() ? form->focusWidget()->objectName() : QString();
            // The user completes what is missing; Enter in the password logs in.
            if (form->EdUsername->text().isEmpty()) {
                TypeText(form->EdUsername, "Jane");
                PressKey(form->EdUsername, Qt::Key_Return);
            }
            TypeText(form->EdPassword, "jane pw");
            PressKey(form->EdPassword, Qt::Key_Return);
        });
        w->FormShow();
        EXPECT_TRUE(dataAreaHidden);
        EXPECT_EQ(user, c.user);
        EXPECT_EQ(password, "");
        EXPECT_EQ(focus, "EdUsername");
        EXPECT_TRUE(w->LoginOK) << answers.Texts().join('|').toStdString();
        EXPECT_EQ(w->DataSourceName, fx.Dsn());  // the area of the first argument
        EXPECT_EQ(answers.Count(), 0) << answers.Texts().join('|').toStdString();
        w->close();
    }
}

// Behind the login window the whole menu bar is disabled: pressing an item
// (as assistive technology can, past the login's modality) runs nothing.
// Once the login succeeds the items are back.
TEST_P(LoginTest, NoMenuCommandRunsBeforeTheLogin) {
    // The window is shown before FormShow so that its menu bar is live behind the modal login.
    // Only then do the checks that every menu item is disabled, and that opens nothing, test
    // anything.
    LoginFixture fx(GetParam());
    ui::ScriptedAnswerer answers;
    auto w = fx.Screen({"main"});
    w->show();
    QStringList enabledBehindLogin;
    int windowsOpened = -1;
    auto watch = WhenModalShows<TSplashForm>([&](TSplashForm* form) {
        enabledBehindLogin = EnabledMenuItems(w.get());
        QAction* clients = FindMenuItem(w.get(), "miClients");
        ASSERT_NE(clients, nullptr);
        PressAsAssistiveTechnology(clients);
        clients->trigger();
        // Lets any queued work from the trigger run before the subwindows are counted.
        QApplication::processEvents();
        windowsOpened = int(w->MdiArea()->subWindowList().size());
        TypeText(form->EdUsername, "jane");
        TypeText(form->EdPassword, "jane pw");
        ClickOn(form->BtLogin);
    });
    w->FormShow();
    EXPECT_EQ(watch.Shown(), 1);
    EXPECT_EQ(enabledBehindLogin, QStringList());
    EXPECT_EQ(windowsOpened, 0);
    ASSERT_TRUE(w->LoginOK) << answers.Texts().join('|').toStdString();
    EXPECT_EQ(answers.Count(), 0) << answers.Texts().join('|').toStdString();
    EXPECT_TRUE(FindMenuItem(w.get(), "miClients")->isEnabled());
    EXPECT_TRUE(FindMenuItem(w.get(), "miDatabasesMenu")->isEnabled());
    w->close();
}

// With no arguments, focus starts in the user box. Enter moves it to the password box. Enter in
// the password box moves it to the area box and does not log in, because "Other" is chosen. Down
// moves to "Main", the entry after it in the file TwoAreas wrote, and Enter then logs in.
TEST_P(LoginTest, EnterMovesOnAndLogsInFromTheLastBox) {
    LoginFixture fx(GetParam());
    QTemporaryDir dir;
    const QString ini = TwoAreas(fx, dir);
    ui::ScriptedAnswerer answers;
    auto w = fx.Screen({});
    w->DataAreaFile = ini;
    QStringList steps;
    auto watch = WhenModalShows<TSplashForm>([&](TSplashForm* form) {
        auto focused = [form] {
            return form->focusWidget() ? form->focusWidget()->objectName() : QString();
        };
        SaveScreenshot(form, "login_window");
        steps << focused();
        TypeText(form->EdUsername, "jane");
        PressKey(form->EdUsername, Qt::Key_Return);
        steps << focused();
        TypeText(form->EdPassword, "jane pw");
        PressKey(form->EdPassword, Qt::Key_Return);  // the data area is still to choose
        steps << focused();
        EXPECT_FALSE(w->LoginOK);
        PressKey(form->cbDataEnv, Qt::Key_Down);
        EXPECT_EQ(form->cbDataEnv->currentText(), "Main");
        PressKey(form->cbDataEnv, Qt::Key_Return);
    });
    w->FormShow();
    EXPECT_EQ(steps, QStringList({"EdUsername", "EdPassword", "cbDataEnv"}));
    EXPECT_TRUE(w->LoginOK) << answers.Texts().join('|').toStdString();
    EXPECT_EQ(w->UserCode, "JANE");
    EXPECT_EQ(answers.Count(), 0);
    w->close();
}

// The parameter's NameOf text becomes each test's name suffix.
INSTANTIATE_TEST_SUITE_P(Backends, LoginTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
