// qxescal killed (kill -9) in the middle of its tick, on both kinds at
// once: what its committed batches did stays, the batch it was working on
// is gone whole, and no call is ever half done or done twice.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QThread>

#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/agentfixture.h"
#include "tests/support/seeds.h"

namespace {

constexpr int kCalls = 20000;

// The installed agent on a data area with kCalls open calls and one
// condition, due at the first tick (a minute after the start), that bumps
// every call and notifies ADMIN of it.
struct KilledAgent {
    explicit KilledAgent(Backend b) : installed(b, "qxescal", "QxEscalKill") {
        THdbc& db = installed.Db();
        TBulkInsert calls(
            db, QStringLiteral("qxcalls"),
            {"callnumber", "dateopen", "stat", "open_by", "priority", "covintsla", "covextsla"});
        for (int n = 1; n <= kCalls; ++n)
            calls.Add({n, QDateTime(QDate(2020, 1, 2), QTime(9, 0)), "O", "OPENER", 50, 0, 0});
        calls.Finish();
        SeedRow(db, "qx_act",
                {{"code", "BUMP"},
                 {"actdesc", "BUMP"},
                 {"acttype", "B"},
                 {"param1", "I"},
                 {"paramn1", 1}});
        SeedRow(db, "qx_act",
                {{"code", "NOTE"},
                 {"actdesc", "NOTE"},
                 {"acttype", "N"},
                 {"param3", "ADMIN"},
                 {"param2", "Call &Call Number&"},
                 {"param5", "P"}});
        SeedRow(db, "qx_cond",
                {{"code", "ALL"},
                 {"conddesc", "ALL"},
                 {"check_mins", 1},
                 {"cur_mins", 0},
                 {"sqloveride", "T"},
                 {"sqlrules", "callnumber >= 1"}});
        SeedRow(db, "qxconact", {{"condcode", "ALL"}, {"actcode", "BUMP"}, {"rule_seq", 0}});
        SeedRow(db, "qxconact", {{"condcode", "ALL"}, {"actcode", "NOTE"}, {"rule_seq", 1}});
    }
    int Count(const QString& sql) { return SelectValue(installed.Db(), sql).toInt(); }

    HeadlessAgent installed;
    std::unique_ptr<QProcess> run;
    int seenBeforeKill = -1;  // calls done when the kill was decided
};

TEST(EscalationKilled, MidBatchLosesOnlyTheUncommittedBatchOnBothKinds) {
    std::vector<std::unique_ptr<KilledAgent>> agents;
    for (Backend b : {Backend::Sqlite, Backend::Postgres})
        agents.push_back(std::make_unique<KilledAgent>(b));
    for (auto& a : agents)
        a->run = a->installed.Start({"Main", "ADMIN", a->installed.Area().AdminPassword()});

    // Killed as soon as its first batches are committed.
    QElapsedTimer t;
    t.start();
    int left = int(agents.size());
    while (left > 0 && t.elapsed() < 120000) {
        for (auto& a : agents) {
            if (a->seenBeforeKill >= 0) continue;
            ASSERT_EQ(a->run->state(), QProcess::Running) << a->run->readAll().toStdString();
            const int done = a->Count("select count(*) from qxaction") / 2;
            if (done == 0) continue;
            ::kill(pid_t(a->run->processId()), SIGKILL);
            a->run->waitForFinished(10000);
            a->seenBeforeKill = done;
            --left;
        }
        QThread::msleep(5);
    }
    ASSERT_EQ(left, 0) << "the agents did not tick";

    for (auto& a : agents) {
        SCOPED_TRACE(NameOf(a->installed.Area().backend()));
        const int bumped = a->Count("select count(*) from qxcalls where priority = 51");
        // Killed in the middle: what was committed is still there.
        EXPECT_GE(bumped, a->seenBeforeKill);
        EXPECT_LT(bumped, kCalls);
        EXPECT_EQ(a->Count("select count(*) from qxcalls where priority = 50"), kCalls - bumped);
        // Every call done whole, once: its bump, its two action rows, its message.
        EXPECT_EQ(a->Count("select count(*) from qxaction"), 2 * bumped);
        EXPECT_EQ(a->Count("select count(*) from qxcalls c where priority = 51 and (select "
                           "count(*) from qxaction a where a.callnumber = c.callnumber) = 2"),
                  bumped);
        EXPECT_EQ(a->Count("select count(*) from qxoutmes"), bumped);
        EXPECT_EQ(a->Count("select count(distinct esubject) from qxoutmes"), bumped);
    }
}

}  // namespace
