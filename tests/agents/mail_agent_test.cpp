// The e-mail agent program: its minute tick with the two countdowns and the
// switches, the counters, the window's groups, its log lines, the login from
// the command line, and only one agent per data area (also as real
// processes, headless).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>

#include "agents/mail/maildata.h"
#include "agents/mail/mainscreen.h"
#include "agents/shell/lednumber.h"
#include "framework/login/widgets/splashform.h"
#include "framework/sql/counters.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/ui/messages.h"
#include "tests/support/agentfixture.h"
#include "tests/support/mailagent.h"
#include "tests/support/waiting.h"

namespace {

// The expected values give the rule: a negative number shows its size without the sign, so -1
// shows 1, and anything above eight nines is held at 99999999, whether it is 100000000 or the size
// of -123456789.
TEST(LedCounters, KeepWholeNumbersFromZeroToEightNines) {
    EXPECT_EQ(LedValue(0), 0);
    EXPECT_EQ(LedValue(42), 42);
    EXPECT_EQ(LedValue(99999999), 99999999);
    EXPECT_EQ(LedValue(100000000), 99999999);
    EXPECT_EQ(LedValue(-1), 1);
    EXPECT_EQ(LedValue(-123456789), 99999999);
}

// SetUp makes a new fixture for each test and backend, so no setting, counter or log line carries
// over from one test to the next.
class Agent : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { f_ = std::make_unique<MailAgentFixture>(GetParam()); }
    quenmail::Tmainscreen& A() { return f_->Agent(); }
    std::unique_ptr<MailAgentFixture> f_;
};

// The tick with its countdowns: an incoming pass is seen as a sign-in (to a
// closed port, refused at once), an outgoing pass by its closing status.
TEST_P(Agent, TickRunsThePassesWhenTheirCountdownsRunOut) {
    EmailSystemRow closed;
    closed.code = "CLOSED";
    closed.server = "127.0.0.1:1";
    f_->AddEmailSystem(closed);
    ASSERT_TRUE(f_->StartAgent());
    struct Case {
        int inMins, outMins;
        const char* inEnable;
        int ticks, inPasses, outPasses;
        QList<qint64> inCountdown;  // VrInmins after each tick
    };
    // Reading the rows: with in_mins 1 the countdown stays at 1 and each tick runs an incoming
    // pass. With 0 or -2 it alternates, so 4 ticks give 2 passes. out_mins 2 gives 2 outgoing
    // passes in 4 ticks, and 3 gives 1. With in_enable F there is no sign-in, but the outgoing
    // passes still run.
    const Case cases[] = {
        {1, 1, "T", 3, 3, 3, {1, 1, 1}},
        {0, 2, "T", 4, 2, 2, {1, 0, 1, 0}},
        {-2, 3, "T", 4, 2, 1, {1, 2, 1, 2}},
        {1, 1, "F", 3, 0, 3, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("in %1 out %2 enable %3")
                         .arg(c.inMins)
                         .arg(c.outMins)
                         .arg(c.inEnable)
                         .toStdString());
        // Settings and both countdowns are reset for each case; otherwise the counters left by the
        // previous case would shift when this case's passes fire.
        f_->SetSettings(
            {{"in_mins", c.inMins}, {"out_mins", c.outMins}, {"in_enable", c.inEnable}});
        A().VrUptime->SetValue(0);
        A().VrInmins->SetValue(c.inMins);
        A().VrOutmins->SetValue(c.outMins);
        QStringList status;
        // The lambda holds `status` by reference, so the link is cut before this case's list goes
        // out of scope.
        auto link = QObject::connect(&A(), &quenmail::Tmainscreen::StatusShown,
                                     [&](const QString& s) { status << s; });
        QList<qint64> countdown;
        for (int i = 0; i < c.ticks; ++i) {
            A().Timer1Timer();
            countdown << A().VrInmins->Value();
        }
        QObject::disconnect(link);
        EXPECT_EQ(countdown, c.inCountdown);
        // Each pass is counted by the status it shows, not by any call inside the agent.
        EXPECT_EQ(status.count("Signing into POP Server"), c.inPasses);
        EXPECT_EQ(status.count(""), c.outPasses);
        EXPECT_EQ(A().VrUptime->Value(), c.ticks);
        // A pass gives the timer and both buttons back.
        EXPECT_TRUE(A().Timer1->isActive());
        EXPECT_TRUE(A().Button3->isEnabled());
        EXPECT_TRUE(A().Button4->isEnabled());
    }
    // The tick timer runs once a minute (60000 ms), and the passes leave that interval as it was.
    EXPECT_EQ(A().Timer1->interval(), 60000);
}

// The out-mail group is shown when either the e-mail switch or the pager switch is on, and each
// counter with its label follows only its own switch. The five cases try each switch alone, none
// and all.
TEST_P(Agent, SwitchesShowTheirGroupsAndCounters) {
    ASSERT_TRUE(f_->StartAgent());
    struct Case {
        const char *in, *out, *pg;
    };
    for (const Case& c : {Case{"T", "F", "F"}, Case{"F", "T", "F"}, Case{"F", "F", "T"},
                          Case{"F", "F", "F"}, Case{"T", "T", "T"}}) {
        f_->SetSettings({{"in_enable", c.in}, {"out_enable", c.out}, {"pg_enable", c.pg}});
        const bool in = QString(c.in) == "T", out = QString(c.out) == "T",
                   pg = QString(c.pg) == "T";
        EXPECT_EQ(!A().gbinmail->isHidden(), in);
        EXPECT_EQ(!A().gbOutMail->isHidden(), out || pg);
        EXPECT_EQ(!A().VrOutMail->isHidden(), out);
        EXPECT_EQ(!A().lbEmail->isHidden(), out);
        EXPECT_EQ(!A().VrOutPager->isHidden(), pg);
        EXPECT_EQ(!A().lbPager->isHidden(), pg);
    }
    EXPECT_EQ(A().windowTitle(), "Quenrix! Email Agent");
    EXPECT_EQ(A().gbinmail->title(), "Incomimg Email");
    EXPECT_FALSE(A().isVisible());  // not shown at start
    A().Restore1Click();
    EXPECT_TRUE(A().isVisible());
    // Button5 hides the window again, while the agent keeps running.
    A().Button5Click();
    EXPECT_FALSE(A().isVisible());
}

// The cases are a 100-character line, cut to 80 when stored, and a line of quotes, colons and
// semicolons, stored exactly as given. The clock at 04:05:06 is stored as 04:05, to the minute.
TEST_P(Agent, LogLinesAreCutAndKeepQuotes) {
    ASSERT_TRUE(f_->StartAgent());
    A().Clock.Set(QDateTime(QDate(2023, 2, 3), QTime(4, 5, 6)));
    const QString quoted = "It's \"quoted\" :name :: and ; more";
    A().Log(quoted);
    A().Log(QString(100, QChar('x')));
    const QStringList lines = f_->LogLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.contains(quoted));
    EXPECT_TRUE(lines.contains(QString(80, QChar('x'))));
    EXPECT_EQ(f_->One("select max(lgdatetime) from qxsyslog").toDateTime(),
              QDateTime(QDate(2023, 2, 3), QTime(4, 5)));
    // Both rows carry the user the agent logged in as.
    EXPECT_EQ(f_->Count("select count(*) from qxsyslog where lguser = 'ADMIN'"), 2);
    EXPECT_EQ(A().EventLog->count(), 2);
}

// Agent and client draw turns from the same counter, so the ten numbers run 1000 to 1009 with no
// gap and no repeat.
TEST_P(Agent, CallNumbersAreSharedWithTheClient) {
    ASSERT_TRUE(f_->StartAgent());
    QList<qint64> numbers;
    for (int i = 0; i < 5; ++i) {
        numbers << A().Data()->NextSerialNo("l_callno");
        numbers << TakeCounter(f_->Db(), TSqlDialect::ForKind(f_->Area().Kind()), "l_callno");
    }
    EXPECT_EQ(numbers, QList<qint64>({1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009}));
}

TEST_P(Agent, OnlyOneAgentPerDataAreaAndARefusedLoginEndsAtOnce) {
    // Every message box is answered by this object and counted, so the check at the end shows that
    // no box was opened.
    ui::ScriptedAnswerer answers;
    ASSERT_TRUE(f_->StartAgent());
    {
        quenmail::Tmainscreen second;
        second.DataAreaFile = f_->DataAreaFile();
        second.Arguments = {"Main", "ADMIN", f_->Area().AdminPassword()};
        second.ConnectStringOverride = f_->Area().ConnectString();
        // The static flag is cleared before each window, so neither login attempt starts from the
        // state an earlier start left.
        TSplashForm::ConnectionMade = false;
        EXPECT_FALSE(second.FormCreate());
        EXPECT_FALSE(second.Timer1->isActive());
    }
    EXPECT_EQ(f_->LogLines(), QStringList{"Email agent is already running for this data area"});
    {
        quenmail::Tmainscreen wrong;
        wrong.DataAreaFile = f_->DataAreaFile();
        wrong.Arguments = {"Main", "ADMIN", "not the password"};
        wrong.ConnectStringOverride = f_->Area().ConnectString();
        TSplashForm::ConnectionMade = false;
        EXPECT_FALSE(wrong.FormCreate());  // returns: nobody is asked to retype
        ASSERT_GE(wrong.EventLog->count(), 1);
        EXPECT_TRUE(wrong.EventLog->item(0)->text().endsWith("Incorrect Password"));
    }
    EXPECT_EQ(answers.Count(), 0);  // no box was ever opened
}

INSTANTIATE_TEST_SUITE_P(Backends, Agent, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// quenmail as installed: its own copy in <dir>/bin, the data-area file in
// <dir>, a data area reached through a DSN, no display.
class InstalledAgent : public HeadlessAgent {
public:
    explicit InstalledAgent(Backend b) : HeadlessAgent(b, "quenmail", "QxMailProc") {}
    // A fetch with no row gives -1, which keeps a failed query apart from a real count of zero.
    qint64 LogCount(const QString& text) {
        THstmt s(Db());
        s.SetSQL("select count(*) from qxsyslog where lgevent = :t");
        s.ParamByName("t") = text;
        s.Execute();
        return s.Fetch() ? s.Column(0).toLongLong() : -1;
    }
    // Whether an agent holds the lock: the lock file's advisory lock, or the
    // server's advisory lock.
    bool AgentLockHeld() {
        // If the lock file cannot be opened, no agent has one. F_OFD_GETLK asks whether a write
        // lock would conflict: the kernel writes back the holder's lock type, or F_UNLCK when no
        // lock is held. The memset leaves l_pid at zero, as open-file-description locks require.
        if (Area().backend() == Backend::Sqlite) {
            const int fd = ::open(QFile::encodeName(Area().Dir() + "/QUENMAIL.LCK").constData(),
                                  O_RDWR | O_CLOEXEC);
            if (fd < 0) return false;
            struct flock fl;
            std::memset(&fl, 0, sizeof fl);
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            const bool held = fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
            ::close(fd);
            return held;
        }
        // Other backends ask the server for granted advisory locks of the class the agent takes.
        THstmt s(Db());
        s.SetSQL(
            "select count(*) from pg_locks where locktype = 'advisory' and classid = 1364741441 "
            "and granted");
        s.Execute();
        return s.Fetch() && s.Column(0).toLongLong() > 0;
    }
};

class AgentProcess : public ::testing::TestWithParam<Backend> {};

// The test starts the real program, checks that a second copy is turned away while the first runs,
// and checks the first copy's command line. It kills the first copy and then checks that a new one
// can take the lock.
TEST_P(AgentProcess, RunsHeadlessAloneAndHidesItsPassword) {
    InstalledAgent installed(GetParam());
    const QStringList args = {"Main", "ADMIN", installed.Area().AdminPassword()};
    auto first = installed.Start(args);
    // The first agent is up once it holds the data area's agent lock.
    WaitUntil([&] { return installed.AgentLockHeld() || first->state() != QProcess::Running; },
              30000);
    ASSERT_EQ(first->state(), QProcess::Running) << first->readAll().toStdString();
    ASSERT_TRUE(installed.AgentLockHeld());
    auto second = installed.Start(args);
    ASSERT_TRUE(second->waitForFinished(30000));
    // Exit code 1 means the lock was refused, and exactly one log row says so.
    EXPECT_EQ(second->exitCode(), 1);
    EXPECT_EQ(installed.LogCount("Email agent is already running for this data area"), 1);
    EXPECT_EQ(first->state(), QProcess::Running);

    // The agent was started with the password among its arguments. The test expects that its
    // running command line, as read from /proc, no longer contains it.
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(first->processId()));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    EXPECT_FALSE(cmdline.readAll().contains(installed.Area().AdminPassword().toUtf8()));

    // Without a display and without the three arguments there is nobody to log in.
    auto bare = installed.Start({});
    ASSERT_TRUE(bare->waitForFinished(30000));
    // Exit code 2 is expected when there is no display and no login arguments.
    EXPECT_EQ(bare->exitCode(), 2);

    // The lock dies with the agent: another one may start.
    ::kill(pid_t(first->processId()), SIGKILL);
    first->waitForFinished(10000);
    // A server lock goes when the server has noticed the dead connection.
    WaitUntil([&] { return !installed.AgentLockHeld(); }, 30000);
    ASSERT_FALSE(installed.AgentLockHeld());
    auto third = installed.Start(args);
    WaitUntil([&] { return installed.AgentLockHeld() || third->state() != QProcess::Running; },
              30000);
    EXPECT_TRUE(installed.AgentLockHeld()) << third->readAll().toStdString();
    EXPECT_EQ(third->state(), QProcess::Running);
    // The third agent is killed so that it does not outlive the test.
    third->kill();
    third->waitForFinished(10000);
}

INSTANTIATE_TEST_SUITE_P(Backends, AgentProcess,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
