// The agent shell: the data area's agent lock of a fixed name, the agent's
// system-log line at its clock, and call rows dated by a caller's clock.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include "agents/shell/agentdata.h"
#include "framework/app/clock.h"
#include "framework/calls/callroutines.h"
#include "framework/login/loginlock.h"
#include "framework/login/loginstate.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/dataarea.h"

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
    EXPECT_FALSE(login.TakeLock(*second, area_->Kind()).isEmpty());
    login.ReleaseLock(*second);

    agent.ReleaseLock(*first);
    EXPECT_FALSE(agent.IsHeld());
    EXPECT_TRUE(rival.TakeNamed(*second, "QXTEST"));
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
    rival.ReleaseLock(*second);
    otherAgent.ReleaseLock(*second);
}

TEST_P(AgentShell, ALockNameNeverReachesAPathOrStatementUnchecked) {
    TLoginLock lock;
    for (const char* name : {"", "../QUENMAIL", "A B", "X;drop table qxusers"})
        EXPECT_THROW(lock.TakeNamed(*db_, name), std::invalid_argument) << name;
    EXPECT_FALSE(lock.IsHeld());
}

TEST_P(AgentShell, LogLinesCarryTheAgentsClockAndUserAndAreCut) {
    TLoginState login;
    login.UserCode = "ADMIN";
    TClock clock;
    clock.Set(QDateTime(QDate(2023, 2, 3), QTime(4, 5, 6)));
    TAgentData data(login, clock, "qxtest");
    data.ConnectStringOverride = area_->ConnectString();
    data.Open(QString(), area_->Kind(), "ADMIN", area_->AdminPassword());
    const QString text = "It's 100% done: " + QString(100, 'x');
    data.LogEvent(text);
    THstmt s(*db_);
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

INSTANTIATE_TEST_SUITE_P(Backends, AgentShell,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
