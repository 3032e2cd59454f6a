/*
 * Runs the program as separate processes on a data area of each backend and checks its
 * single-login rule through the user's lock entry in qxusers. Installed prepares the installation,
 * its environment and the user JANE. LockOf reads the entry, and WaitForLock polls it until a
 * started program has logged in. TryLogin repeats the login inside this test process. Each test
 * starts a program and waits for its lock before it probes anything, and it kills the program with
 * SIGKILL so that no cleanup runs.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "client/main/widgets/mainscreen.h"
#include "framework/login/widgets/splashform.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/ui/messages.h"
#include "tests/support/dataarea.h"
#include "tests/support/installation.h"
#include "tests/support/modalwatch.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"
#include "tests/support/waiting.h"

namespace {

QApplication& App() { return TestApplication(); }

// quenrix as a user starts it: its own copy in <dir>/bin, the data-area
// file in <dir>, a data area reached through a DSN.
class Installed : public InstalledProgram {
public:
    explicit Installed(Backend b) : InstalledProgram(b, "quenrix", "QxProc") {
        App();
        // mkpath also succeeds when the directory already exists; started processes then keep
        // their temporary files inside the installation.
        QDir().mkpath(Installation().FilePath("tmp"));
        // Started programs draw on the offscreen platform, so no display is needed.
        Environment().insert("QT_QPA_PLATFORM", "offscreen");
        Environment().insert("TMPDIR", Installation().FilePath("tmp"));
        SeedUser(Db(), "JANE")
            .Password("jane pw")
            .Columns({{"sname", "Doe"}, {"firstname", "Jane"}, {"isadmin", "F"}})
            .Insert();
    }
    QString LockOf(const QString& user) {
        THstmt s(Db());
        s.SetSQL("select lckfile from qxusers where code = :c");
        s.ParamByName("c") = user;
        s.Execute();
        // An empty result stands both for "no such user" and for "no lock held".
        return s.Fetch() ? s.Column(0).toString() : QString();
    }
    // This is true once the started program has written a lock entry, and false if WaitUntil gives
    // up first.
    bool WaitForLock(const QString& user) {
        return WaitUntil([&] { return !LockOf(user).isEmpty(); });
    }
    // Logs in from this process as the login window would; returns the messages shown.
    QStringList TryLogin(const QString& user, const QString& password, bool* ok) {
        ui::ScriptedAnswerer answers;
        // The static flag is reset before every attempt, because WaitUntil below calls TryLogin
        // again and again in one process.
        TSplashForm::ConnectionMade = false;
        TMainScreen w;
        w.DataAreaFile = Installation().IniFile();
        w.Arguments = {"Main", user, password};
        // The splash form is rejected as soon as it shows modally, so FormShow returns instead of
        // waiting for a user.
        auto watch = WhenModalShows<TSplashForm>([](TSplashForm* form) { form->reject(); });
        w.FormShow();
        *ok = w.LoginOK;
        w.close();
        return answers.Texts();
    }
};

class QuenrixProcess : public ::testing::TestWithParam<Backend> {};

TEST_P(QuenrixProcess, ALoginIsRefusedWhileAnotherProgramHoldsItAndFreeAfterItWasKilled) {
    Installed q(GetParam());
    auto first = q.Start({"Main", "JANE", "jane pw"});
    // On failure the program's own output is printed to show why it never locked.
    ASSERT_TRUE(q.WaitForLock("JANE")) << first->readAll().toStdString();
    const QString lock = q.LockOf("JANE");

    // A second start of quenrix ends at once without a window.
    auto second = q.Start({"Main", "JANE", "jane pw"});
    // The second start waits up to 20 seconds; the test expects exit code 0 while the first
    // program keeps running.
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    bool ok = true;
    EXPECT_EQ(q.TryLogin("JANE", "jane pw", &ok), QStringList{"User already logged in!"});
    EXPECT_FALSE(ok);
    if (GetParam() == Backend::Sqlite) {  // looking never breaks the other's lock
        // The file name is the stored entry without its first character, plus ".LCK", in the data
        // area's directory.
        EXPECT_TRUE(QFile::exists(q.Area().Dir() + "/" + lock.mid(1) + ".LCK"));
    }

    ::kill(static_cast<pid_t>(first->processId()), SIGKILL);
    first->waitForFinished(5000);
    // The killed program left its lock entry behind, but nobody holds it.
    EXPECT_EQ(q.LockOf("JANE"), lock);
    QStringList messages;
    // messages keeps only the last attempt's boxes; they are printed if no attempt succeeds.
    WaitUntil([&] {  // the server notices the lost connection
        messages = q.TryLogin("JANE", "jane pw", &ok);
        return ok;
    });
    EXPECT_TRUE(ok) << messages.join('|').toStdString();
    // The successful login's window is closed inside TryLogin, so no entry is left afterwards.
    EXPECT_TRUE(q.LockOf("JANE").isEmpty());
    if (GetParam() == Backend::Sqlite) {
        EXPECT_FALSE(QFile::exists(q.Area().Dir() + "/" + lock.mid(1) + ".LCK"));
    }
}

TEST_P(QuenrixProcess, ThePasswordIsNotLeftInTheProcessList) {
    Installed q(GetParam());
    auto running = q.Start({"Main", "JANE", "jane pw"});
    ASSERT_TRUE(q.WaitForLock("JANE")) << running->readAll().toStdString();
    // /proc/<pid>/cmdline holds the arguments the kernel shows for the process, separated by NUL
    // bytes.
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(running->processId()));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    const QByteArray shown = cmdline.readAll();
    EXPECT_TRUE(shown.contains("JANE"));
    EXPECT_FALSE(shown.contains("jane pw"));
    ::kill(static_cast<pid_t>(running->processId()), SIGKILL);
    running->waitForFinished(5000);
}

// Each test runs once per backend, named by NameOf.
INSTANTIATE_TEST_SUITE_P(Backends, QuenrixProcess,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
