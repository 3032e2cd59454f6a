/*
 * Exercises the administrator shell on each backend. Logging in as ADMIN opens the main window
 * with its menu enabled, the display formats set and the data module connected. A
 * non-administrator or a cancelled login ends the program with no data module, and menu commands
 * triggered behind the login window do nothing. AdminSession supplies the data area and builds the
 * main screen, ScriptedAnswerer records message boxes instead of showing them, and WhenModalShows
 * drives the login window whenever it appears modally.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>

#include "admin/shell/admindata.h"
#include "admin/shell/widgets/mainscreen.h"
#include "admin/shell/widgets/progresswindow.h"
#include "framework/databinding/displayformats.h"
#include "framework/login/logincontext.h"
#include "framework/login/widgets/splashform.h"
#include "platform/ui/messages.h"
#include "tests/admin/adminsession.h"
#include "tests/support/modalwatch.h"
#include "tests/support/userinput.h"

namespace {

// Finds a menu action by object name anywhere under the window; a missing name fails the test and
// counts as disabled instead of crashing on a null pointer.
bool Enabled(QWidget* w, const char* item) {
    QAction* a = w->findChild<QAction*>(item);
    EXPECT_NE(a, nullptr) << item;
    return a && a->isEnabled();
}

class AdminShellTest : public ::testing::TestWithParam<Backend> {};

TEST_P(AdminShellTest, AdministratorLogsInToTheMenuOfTheDataAreaKind) {
    AdminSession s(GetParam());
    ui::ScriptedAnswerer answers;
    // The user is typed in lower case; the UserCode check below expects it to come back as
    // "ADMIN".
    auto w = s.LogIn("admin", s.Area().AdminPassword());
    ASSERT_TRUE(w->LoginOK) << answers.Texts().join("|").toStdString();
    EXPECT_EQ(answers.Count(), 0);
    EXPECT_EQ(w->windowTitle(), "Quenrix! QUENADMIN");
    EXPECT_EQ(w->UserCode, "ADMIN");
    EXPECT_EQ(w->DatabaseKind, s.Area().Kind());
    EXPECT_TRUE(w->isVisible());

    // "Refresh Data" is for desktop data areas only.
    EXPECT_EQ(w->RefreshData1->menuAction()->isVisible(), GetParam() == Backend::Sqlite);
    for (const char* item :
         {"CreateNewDatabase1", "DataMigrator1", "ImportData1", "VerifyDatabase1", "SQLWorksheet1",
          "Quit1", "Pack1", "Reindex1", "ZAP1", "DataDictionaryMaintenance1"})
        EXPECT_TRUE(Enabled(w.get(), item)) << item;

    // Money without symbol or decimals; times keep their seconds.
    EXPECT_EQ(DisplayFormats().CurrencyDecimals, 0);
    EXPECT_TRUE(DisplayFormats().CurrencySymbol.isEmpty());
    EXPECT_EQ(DisplayFormats().LongTimeFormat, "HH:mm:ss");

    // Connected, with the settings row open to edit.
    quenadmin::TData* data = w->Data();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->Hdbc1.Connected());
    EXPECT_TRUE(data->TUsers.Active());
    // There is exactly one settings row, edited through qxcontrl, and the login context uses the
    // data module's own connection, compared by address.
    ASSERT_TRUE(data->TSystemParams.Active());
    EXPECT_EQ(data->TSystemParams.RecordCount(), 1);
    EXPECT_EQ(data->TSystemParams.UpdateTable(), "qxcontrl");
    EXPECT_EQ(&w->LoginContext().Db(), &data->Hdbc1);
    EXPECT_TRUE(w->LoginContext().IsAdmin);

    // Shown again (a restore): no second login.
    int logins = 0;
    // The watcher counts any login window that appears and rejects it, so a second login shows as
    // a nonzero count instead of blocking the test.
    auto watch = WhenModalShows<TSplashForm>([](TSplashForm* f) { f->reject(); }, &logins);
    w->hide();
    w->show();
    // Processing events lets any handling queued by the restore run before the count is read; the
    // unchanged data pointer shows the module was not rebuilt.
    QApplication::processEvents();
    EXPECT_EQ(logins, 0);
    EXPECT_EQ(w->Data(), data);
    watch.Stop();

    // Quit ends the program: the last window closes.
    ChooseMenuItem(w.get(), "Quit1");
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(AnyWindowShown());
}

TEST_P(AdminShellTest, OnlyALoggedInAdministratorGetsTheProgram) {
    AdminSession s(GetParam());
    // JANE is a second user, and the first case below expects her login to be refused with the
    // administrator message.
    s.AddUser("JANE", "jane pw", "F");
    struct Case {
        const char* what;
        QStringList args;
        QStringList messages;
    } cases[] = {
        {"not an administrator",
         {"Main", "JANE", "jane pw"},
         {"Only an administrator can use QUENADMIN"}},
        {"login cancelled", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::ScriptedAnswerer answers;
        // Screen only builds the window; the login happens in FormShow below, taken from the
        // arguments when there are any.
        auto w = s.Screen(c.args);
        int logins = 0;
        // Without arguments the login window waits for the user: Exit.
        auto watch = WhenModalShows<TSplashForm>(
            [](TSplashForm* f) {
                EXPECT_TRUE(f->EdUsername->isVisible());
                ClickOn(f->BtExit);
            },
            &logins);
        w->show();
        w->FormShow();
        // Only the cancelled case shows the login window; the refused case logs in from its
        // arguments and raises just the refusal message.
        EXPECT_EQ(logins, c.args.isEmpty() ? 1 : 0);
        EXPECT_EQ(answers.Texts(), c.messages);
        EXPECT_FALSE(w->LoginOK);
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(AnyWindowShown());  // the program ends
        EXPECT_EQ(w->Data(), nullptr);
    }
}

// Behind the login window the whole menu bar is disabled: pressing an item
// (as assistive technology can, past the login's modality) runs nothing and
// shows nothing. Once the login succeeds the items are back.
TEST_P(AdminShellTest, NoMenuCommandRunsBeforeTheLogin) {
    AdminSession s(GetParam());
    ui::ScriptedAnswerer answers;
    // Only "Main" is passed, with no user or password, so FormShow shows the login window and the
    // watcher below runs inside it.
    auto w = s.Screen({"Main"});
    QStringList enabledBehindLogin;
    int windowsOpened = -1;
    auto watch = WhenModalShows<TSplashForm>([&](TSplashForm* f) {
        // Captured while the login is modal: an empty list means every menu item is disabled
        // behind it.
        enabledBehindLogin = EnabledMenuItems(w.get());
        // Both commands would open MDI windows; each is pressed through assistive technology and
        // also triggered directly, and the sub-windows are counted after processing events, so
        // anything queued is caught too.
        for (QAction* item : {w->DataDictionaryMaintenance1, w->SQLWorksheet1}) {
            PressAsAssistiveTechnology(item);
            item->trigger();
        }
        QApplication::processEvents();
        windowsOpened = int(w->MdiArea()->subWindowList().size());
        // The login then succeeds through the form itself, so FormShow returns with the program
        // usable.
        TypeText(f->EdUsername, "ADMIN");
        TypeText(f->EdPassword, s.Area().AdminPassword());
        ClickOn(f->BtLogin);
    });
    w->show();
    w->FormShow();
    EXPECT_EQ(watch.Shown(), 1);
    EXPECT_EQ(enabledBehindLogin, QStringList());
    EXPECT_EQ(windowsOpened, 0);
    ASSERT_TRUE(w->LoginOK) << answers.Texts().join("|").toStdString();
    EXPECT_EQ(answers.Count(), 0) << answers.Texts().join("|").toStdString();
    for (const char* item :
         {"CreateNewDatabase1", "SQLWorksheet1", "DataDictionaryMaintenance1", "Quit1"})
        EXPECT_TRUE(Enabled(w.get(), item)) << item;
    // The Database1 submenu is enabled again along with its items.
    EXPECT_TRUE(w->Database1->menuAction()->isEnabled());
    w->close();
}

// Each backend becomes its own test instance, named by NameOf.
INSTANTIATE_TEST_SUITE_P(Backends, AdminShellTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
