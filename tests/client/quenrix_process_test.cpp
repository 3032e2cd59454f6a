#include <gtest/gtest.h>

#include <signal.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "client/main/mainscreen.h"
#include "framework/passworddigest.h"
#include "framework/splashform.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/ui/messages.h"
#include "tests/support/dataarea.h"
#include "tests/support/installation.h"
#include "tests/support/testapp.h"

namespace {

QApplication& App() { return TestApplication(); }

// quenrix as a user starts it: its own copy in <dir>/bin, the data-area
// file in <dir>, a data area reached through a DSN.
class Installed {
public:
    explicit Installed(Backend b) : area_(b), install_(area_, "QxProc") {
        App();
        program_ = install_.Install("quenrix");
        QDir().mkpath(install_.FilePath("tmp"));
        db_ = area_.Connect();
        THstmt s(*db_);
        s.SetSQL("insert into qxusers (code, password, sname, firstname, isadmin) values ('JANE', :p, 'Doe', 'Jane', 'F')");
        s.ParamByName("p") = PasswordDigest("jane pw");
        s.Execute();
    }
    std::unique_ptr<QProcess> Start(const QStringList& args) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", install_.FilePath("tmp"));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(program_, args);
        p->waitForStarted();
        return p;
    }
    QString LockOf(const QString& user) {
        THstmt s(*db_);
        s.SetSQL("select lckfile from qxusers where code = :c");
        s.ParamByName("c") = user;
        s.Execute();
        return s.Fetch() ? s.Column(0).toString() : QString();
    }
    bool WaitForLock(const QString& user, int ms = 20000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (!LockOf(user).isEmpty()) return true;
            QThread::msleep(50);
        }
        return false;
    }
    // Logs in from this process as the login window would; returns the messages shown.
    QStringList TryLogin(const QString& user, const QString& password, bool* ok) {
        ui::ScriptedAnswerer answers;
        TSplashForm::ConnectionMade = false;
        TMainScreen w;
        w.DataAreaFile = install_.IniFile();
        w.Arguments = {"Main", user, password};
        auto* poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll] {
            if (auto* form = qobject_cast<TSplashForm*>(QApplication::activeModalWidget())) {
                poll->deleteLater();
                form->reject();
            }
        });
        poll->start();
        w.FormShow();
        *ok = w.LoginOK;
        w.close();
        return answers.Texts();
    }
    TestDataArea& Area() { return area_; }

private:
    TestDataArea area_;
    TestInstallation install_;
    QString program_;
    std::unique_ptr<THdbc> db_;
};

class QuenrixProcess : public ::testing::TestWithParam<Backend> {};

TEST_P(QuenrixProcess, ALoginIsRefusedWhileAnotherProgramHoldsItAndFreeAfterItWasKilled) {
    Installed q(GetParam());
    auto first = q.Start({"Main", "JANE", "jane pw"});
    ASSERT_TRUE(q.WaitForLock("JANE")) << first->readAll().toStdString();
    const QString lock = q.LockOf("JANE");

    // A second start of quenrix ends at once without a window.
    auto second = q.Start({"Main", "JANE", "jane pw"});
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    bool ok = true;
    EXPECT_EQ(q.TryLogin("JANE", "jane pw", &ok), QStringList{"User already logged in!"});
    EXPECT_FALSE(ok);
    if (GetParam() == Backend::Sqlite) {  // looking never breaks the other's lock
        EXPECT_TRUE(QFile::exists(q.Area().Dir() + "/" + lock.mid(1) + ".LCK"));
    }

    ::kill(static_cast<pid_t>(first->processId()), SIGKILL);
    first->waitForFinished(5000);
    // The killed program left its lock entry behind, but nobody holds it.
    EXPECT_EQ(q.LockOf("JANE"), lock);
    QStringList messages;
    for (int i = 0; i < 100; ++i) {  // the server notices the lost connection
        messages = q.TryLogin("JANE", "jane pw", &ok);
        if (ok) break;
        QThread::msleep(50);
    }
    EXPECT_TRUE(ok) << messages.join('|').toStdString();
    EXPECT_TRUE(q.LockOf("JANE").isEmpty());
    if (GetParam() == Backend::Sqlite) {
        EXPECT_FALSE(QFile::exists(q.Area().Dir() + "/" + lock.mid(1) + ".LCK"));
    }
}

TEST_P(QuenrixProcess, ThePasswordIsNotLeftInTheProcessList) {
    Installed q(GetParam());
    auto running = q.Start({"Main", "JANE", "jane pw"});
    ASSERT_TRUE(q.WaitForLock("JANE")) << running->readAll().toStdString();
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(running->processId()));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    const QByteArray shown = cmdline.readAll();
    EXPECT_TRUE(shown.contains("JANE"));
    EXPECT_FALSE(shown.contains("jane pw"));
    ::kill(static_cast<pid_t>(running->processId()), SIGKILL);
    running->waitForFinished(5000);
}

INSTANTIATE_TEST_SUITE_P(Backends, QuenrixProcess, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
