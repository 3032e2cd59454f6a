// The agent shell: the data area's agent lock of a fixed name, the agent's
// system-log line at its clock, call rows dated by a caller's clock, and
// what an agent started by a service manager tells its journal (the
// standard error): why it did not start, its start and each pass.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <cstdio>

#include "agents/escalation/mainscreen.h"
#include "agents/mail/mainscreen.h"
#include "agents/shell/agentdata.h"
#include "framework/app/clock.h"
#include "framework/calls/callroutines.h"
#include "framework/login/loginlock.h"
#include "framework/login/loginstate.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"
#include "tests/agents/escalation_fixture.h"
#include "tests/support/dataarea.h"
#include "tests/support/mailagent.h"
#include "tests/support/waiting.h"

namespace {

class AgentShell : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
    }
    QVariant One(const QString& sql) { return SelectValue(*db_, sql); }
    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
};

// Two connections from the same area stand for two programs. Each TLoginLock object is a separate
// taker, and sameSession reuses the holder's own connection.
TEST_P(AgentShell, OneHolderOfANamedLockPerDataArea) {
    auto first = area_->Connect();
    auto second = area_->Connect();
    TLoginLock agent, rival, sameSession, otherAgent;
    ASSERT_TRUE(agent.TakeNamed(*first, "QXTEST"));
    EXPECT_TRUE(agent.IsHeld());
    // Another program's connection, and another taker on the holder's own
    // session, are both refused.
    EXPECT_FALSE(rival.TakeNamed(*second, "QXTEST"));
    EXPECT_FALSE(sameSession.TakeNamed(*first, "QXTEST"));
    EXPECT_FALSE(rival.IsHeld());
    // Another name, and the login locks, are not in the way.
    EXPECT_TRUE(otherAgent.TakeNamed(*second, "QXOTHER"));
    TLoginLock login;
    // A non-empty spec from TakeLock means the login lock was granted while QXTEST was still held
    // on another connection.
    EXPECT_FALSE(login.TakeLock(*second, area_->Kind()).isEmpty());
    login.ReleaseLock(*second);

    // The holder must release before the rival's second try. Without this release, that TakeNamed
    // would be refused as it was above.
    agent.ReleaseLock(*first);
    EXPECT_FALSE(agent.IsHeld());
    EXPECT_TRUE(rival.TakeNamed(*second, "QXTEST"));
    // The two backends keep a named lock in different places. SQLite uses a file in the area's
    // folder. Postgres uses an advisory lock keyed by kNamedAdvisoryClass and NamedAdvisoryKey of
    // the name, and exactly one such lock must be granted: the rival's.
    if (GetParam() == Backend::Sqlite) {
        // The lock file stays in the database's folder for the next taker.
        EXPECT_TRUE(QFile::exists(area_->Dir() + "/QXTEST.LCK"));
    } else {
        EXPECT_EQ(One(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' "
                                     "and classid = %1 and objid = %2 and granted")
                          .arg(TLoginLock::kNamedAdvisoryClass)
                          .arg(TLoginLock::NamedAdvisoryKey("QXTEST")))
                      .toInt(),
                  1);
    }
    // Both remaining holders release, so no named lock outlives the test.
    rival.ReleaseLock(*second);
    otherAgent.ReleaseLock(*second);
}

// The four names are empty, a relative path part, one with a blank, and one with a statement
// separator. Each must throw invalid_argument, and the lock stays unheld after all four.
TEST_P(AgentShell, ALockNameNeverReachesAPathOrStatementUnchecked) {
    TLoginLock lock;
    for (const char* name : {"", "../QUENMAIL", "A B", "X;drop table qxusers"})
        EXPECT_THROW(lock.TakeNamed(*db_, name), std::invalid_argument) << name;
    EXPECT_FALSE(lock.IsHeld());
}

// The clock is set to 04:05:06 and the stored time must be 04:05. The text is 16 characters of
// prefix plus 100 x's, so 116 in all, and only its first 80 are kept. The apostrophe and percent
// sign are inside those 80, so they must be stored as typed.
TEST_P(AgentShell, LogLinesCarryTheAgentsClockAndUserAndAreCut) {
    TLoginState login;
    login.UserCode = "ADMIN";
    TClock clock;
    clock.Set(QDateTime(QDate(2023, 2, 3), QTime(4, 5, 6)));
    TAgentData data(login, clock, "qxtest");
    // The override points Open at this test area's connection string.
    data.ConnectStringOverride = area_->ConnectString();
    data.Open(QString(), area_->Kind(), "ADMIN", area_->AdminPassword());
    const QString text = "It's 100% done: " + QString(100, 'x');
    data.LogEvent(text);
    THstmt s(*db_);
    // Selecting by lguser and then requiring a second Fetch to fail proves LogEvent wrote exactly
    // one row.
    s.SetSQL("select lgdatetime, lguser, lgevent from qxsyslog where lguser = 'ADMIN'");
    s.Execute();
    ASSERT_TRUE(s.Fetch());
    // The log keeps the minute.
    EXPECT_EQ(s.Column(0).toDateTime(), QDateTime(QDate(2023, 2, 3), QTime(4, 5)));
    EXPECT_EQ(s.Column(1).toString().trimmed(), "ADMIN");
    EXPECT_EQ(s.Column(2).toString(), text.left(80));
    EXPECT_FALSE(s.Fetch());
    // Without its connection the line goes to the standard error instead.
    data.Hdbc1.Disconnect();
    EXPECT_NO_THROW(data.LogEvent("not written"));
}

// At 07:08:09 the action's act_date and completed and the queued message's datequeued must all
// read 07:08. Each is stamped from the passed clock, with the seconds dropped.
TEST_P(AgentShell, CallRowsAreDatedByTheCallersClock) {
    TClock clock;
    clock.Set(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    AddCallAction("OPEN", "ADMIN", "ADMIN", 1000, "Call Opened", *db_, nullptr, clock);
    QueueOutgoingMessage(QString(), QString(), "Subject", "Text", "P", *db_, QString(), clock);
    const QDateTime minute(QDate(2024, 5, 6), QTime(7, 8));
    EXPECT_EQ(One("select act_date from qxaction where callnumber = 1000").toDateTime(), minute);
    EXPECT_EQ(One("select completed from qxaction where callnumber = 1000").toDateTime(), minute);
    EXPECT_EQ(One("select datequeued from qxoutmes").toDateTime(), minute);
}

// Each test runs once per backend, and NameOf gives the instance its readable name.
INSTANTIATE_TEST_SUITE_P(Backends, AgentShell,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// What this process writes to its standard error while the capture lives.
class StandardErrorCapture {
public:
    // stderr is flushed before the swap, so text buffered earlier goes to the real standard error
    // and not into the capture. dup keeps the original descriptor, and dup2 points descriptor 2 at
    // the temporary file.
    StandardErrorCapture() {
        file_.open();
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(file_.handle(), STDERR_FILENO);
    }
    // A final flush lands pending text in the file, and then descriptor 2 gets its original back.
    ~StandardErrorCapture() {
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    // Reopens the temporary file by name and reads all that was written so far. SkipEmptyParts
    // means a trailing newline adds no empty entry.
    QStringList Lines() {
        std::fflush(stderr);
        QFile f(file_.fileName());
        f.open(QIODevice::ReadOnly);
        return QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    // saved_ holds the original standard error descriptor for the destructor to restore.
    QTemporaryFile file_;
    int saved_ = -1;
};

// The agents as a service manager starts them: no display, data area, user
// and password on the command line.
class AgentJournal : public ::testing::TestWithParam<Backend> {
protected:
    // All the run printed, once `until` is in it or the run ended.
    static QString Output(QProcess& run, const QString& until) {
        // The loop reads for up to 100 ms per try and appends it. It stops when `until` appears or
        // the process has stopped. After 30 s WaitUntil gives up, and whatever was read is
        // returned all the same.
        QString out;
        WaitUntil(
            [&] {
                run.waitForReadyRead(100);
                out += QString::fromLocal8Bit(run.readAll());
                return out.contains(until) || run.state() != QProcess::Running;
            },
            30000);
        return out;
    }
};

TEST_P(AgentJournal, ARefusedStartSaysWhyWithDataAreaAndUser) {
    // Both agents go through the same three starts: a wrong password, a user already logged in,
    // and a proper start.
    for (const QString program : {"quenmail", "qxescal"}) {
        SCOPED_TRACE(program.toStdString());
        HeadlessAgent q(GetParam(), program, "QxJournal");
        const QString refused = program + ": data area Main, user ADMIN: ";

        auto wrong = q.Start({"Main", "admin", "not the password"});
        ASSERT_TRUE(wrong->waitForFinished(30000));
        EXPECT_EQ(wrong->exitCode(), 1);
        const QString wrongOut = QString::fromLocal8Bit(wrong->readAll());
        EXPECT_TRUE(wrongOut.contains(refused + "Incorrect Password")) << wrongOut.toStdString();
        // The password given on the command line must not be echoed into the output.
        EXPECT_FALSE(wrongOut.contains("not the password"));

        // The user is logged in to quenrix.
        TLoginLock quenrix;
        // Storing the taken login lock's spec for ADMIN makes the user look logged in. The two
        // lines after the busy start undo both, so the third start can log in.
        StoreLockSpec(q.Db(), "ADMIN", quenrix.TakeLock(q.Db(), q.Area().Kind()));
        auto busy = q.Start({"Main", "ADMIN", q.Area().AdminPassword()});
        ASSERT_TRUE(busy->waitForFinished(30000));
        EXPECT_EQ(busy->exitCode(), 1);
        const QString busyOut = QString::fromLocal8Bit(busy->readAll());
        EXPECT_TRUE(busyOut.contains(refused + "User already logged in!")) << busyOut.toStdString();
        quenrix.ReleaseLock(q.Db());
        StoreLockSpec(q.Db(), "ADMIN", QString());

        // The system log has both, for the user who tried.
        THstmt s(q.Db());
        s.SetSQL("select lguser, lgevent from qxsyslog");
        s.Execute();
        QStringList logged;
        while (s.Fetch())
            logged << s.Column(0).toString().trimmed() + "|" + s.Column(1).toString().trimmed();
        // The query has no order by, so the rows are sorted before comparing.
        logged.sort();
        EXPECT_EQ(logged,
                  QStringList({"ADMIN|Incorrect Password", "ADMIN|User already logged in!"}));

        // Started: the start and what the agent does.
        auto run = q.Start({"Main", "ADMIN", q.Area().AdminPassword()});
        const QString started = program + ": Started on data area Main as user ADMIN\n";
        // quenmail's enabled line shows its incoming mail state. qxescal, with no conditions in
        // this area, says "Conditions: none".
        const QString enabled =
            program == "quenmail" ? "quenmail: Incoming mail " : "qxescal: Conditions: none";
        const QString out = Output(*run, enabled);
        EXPECT_TRUE(out.contains(started)) << out.toStdString();
        EXPECT_TRUE(out.contains(enabled)) << out.toStdString();
        // The process is still running after announcing itself. It is killed and waited for, so it
        // does not outlive its HeadlessAgent.
        EXPECT_EQ(run->state(), QProcess::Running);
        run->kill();
        run->waitForFinished(10000);
    }
}

// Without a display each pass's counts and every log line are on the
// standard error as well.
TEST_P(AgentJournal, HeadlessPassesWriteTheirCounts) {
    {
        EscalationFixture f(GetParam());
        f.AddCondition("NOW", 1, "T", "priority > 1000");
        f.AddCondition("LATER", 60);
        // The capture starts after the fixture is set up and before StartAgent, so the start line
        // is the first captured line.
        StandardErrorCapture err;
        ASSERT_TRUE(f.StartAgent());
        // One tick checks one condition, as the expected counts line says, though NOW and LATER
        // are both configured.
        f.Agent().Timer1Timer();
        f.Agent().Log("Escl Agent Error - a line for the system log");
        EXPECT_EQ(err.Lines(),
                  QStringList({"qxescal: Started on data area Main as user ADMIN",
                               "qxescal: Conditions: LATER every 60 minutes, NOW every 1 minutes",
                               "qxescal: Tick: 1 conditions checked, 0 e-mail requests, 0 calls "
                               "closed, 0 priority changes, 0 data changes, 0 errors",
                               "qxescal: Escl Agent Error - a line for the system log"}));
        // The same error line is in the system log as well as on the standard error.
        EXPECT_EQ(f.LogLines(), QStringList{"Escl Agent Error - a line for the system log"});
    }
    {
        MailAgentFixture f(GetParam());
        // The settings give incoming mail every 2 minutes and outgoing every 3 with the pager off.
        // These values appear verbatim in the status line below.
        f.Exec(
            "update qxcontrl set in_enable = 'T', in_mins = 2, out_enable = 'T', "
            "pg_enable = 'F', out_mins = 3");
        StandardErrorCapture err;
        ASSERT_TRUE(f.StartAgent());
        // Button1Click gives the incoming pass line and Button2Click the outgoing one, in that
        // order in the expected list.
        f.Agent().Button1Click();
        f.Agent().Button2Click();
        EXPECT_EQ(err.Lines(),
                  QStringList({"quenmail: Started on data area Main as user ADMIN",
                               "quenmail: Incoming mail on (every 2 minutes); outgoing e-mail on, "
                               "pager off (every 3 minutes)",
                               "quenmail: Incoming pass: 0 calls opened, 0 errors",
                               "quenmail: Outgoing pass: 0 e-mails sent, 0 pager messages sent, "
                               "0 errors"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, AgentJournal,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
