// qxescal works through the calls of a condition in batches of up to 1,000,
// one transaction each: a call that fails in the middle of a batch is
// undone alone, the calls before it (in its batch and the batches before)
// stay done, and the tick ends.
#include <gtest/gtest.h>

#include "agents/shell/lednumber.h"
#include "platform/odbc/bulkinsert.h"
#include "tests/agents/escalation_fixture.h"
#include "tests/support/refuserows.h"

namespace {

constexpr int kCalls = 1250;
constexpr int kFailing = 1150;  // in the second batch

struct FailureCase {
    const char* name;
    // What makes call kFailing fail, given the fixture (run before the agent
    // starts).
    void (*arrange)(EscalationFixture& f);
};

// The notification's placeholder looks up a table that does not exist,
// only for the call that holds a value to look up (the failing call's
// client).
void PlaceholderCannotBeRead(EscalationFixture& f) { f.AddBrokenReferenceField(); }

// The database refuses a row the batch writes for that call.
void Refuse(EscalationFixture& f, const char* event) {
    RefuseRowsOfCall(f.Db(), f.Area().backend(), event, kFailing);
}
void ActionRowRefused(EscalationFixture& f) { Refuse(f, "insert on qxaction"); }
void PriorityRefused(EscalationFixture& f) { Refuse(f, "update on qxcalls"); }

class EscalationBatches : public ::testing::TestWithParam<Backend> {};

TEST_P(EscalationBatches, AFailingCallInTheMiddleOfABatchIsUndoneAloneAndEndsTheTick) {
    const QList<FailureCase> cases = {
        {"a placeholder that cannot be read", PlaceholderCannotBeRead},
        {"an action row the database refuses", ActionRowRefused},
        {"a priority the database refuses", PriorityRefused},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        EscalationFixture f(GetParam());
        {
            TBulkInsert calls(f.Db(), QStringLiteral("qxcalls"),
                              {"callnumber", "dateopen", "stat", "open_by", "client_co", "priority",
                               "covintsla", "covextsla"});
            // Written in order, so that the selection meets them in order.
            for (int n = 1; n <= kCalls; ++n)
                calls.Add({n, QDateTime(QDate(2020, 1, 2), QTime(9, 0)), "O", "OPENER",
                           n == kFailing ? "ACME" : "", 50, 0, 0});
            calls.Finish();
        }
        f.AddAction("BUMP", "B", {{"param1", "I"}, {"paramn1", 1}});
        f.AddAction("NOTE", "N",
                    {{"param3", "ADMIN"},
                     {"param2", "Call &Call Number&"},
                     {"param4", "&Broken&"},
                     {"param5", "P"}});
        f.AddCondition("A", 1, "T", "callnumber >= 1");
        f.Link("A", "BUMP", 0);
        f.Link("A", "NOTE", 1);
        f.AddCondition("B", 1, "T", "callnumber = 1");
        f.Link("B", "BUMP", 0);
        c.arrange(f);
        ASSERT_TRUE(f.StartAgent());
        f.Agent().Timer1Timer();

        // The calls before the failing one: each bumped once, with its two
        // action rows and its message.
        const int done = kFailing - 1;
        EXPECT_EQ(f.One("select count(*) from qxcalls where priority = 51 and callnumber < :n",
                        {{"n", kFailing}})
                      .toInt(),
                  done);
        EXPECT_EQ(f.One("select count(*) from qxaction where act_co = 'EACTION' and callnumber < "
                        ":n",
                        {{"n", kFailing}})
                      .toInt(),
                  2 * done);
        EXPECT_EQ(f.One("select count(distinct callnumber) from qxaction").toInt(), done);
        EXPECT_EQ(f.One("select count(*) from qxoutmes").toInt(), done);
        EXPECT_EQ(f.One("select count(*) from qxoutmes where esubject = :s",
                        {{"s", QStringLiteral("Call %1").arg(done)}})
                      .toInt(),
                  1);
        // The failing call and those after it: untouched.
        EXPECT_EQ(f.One("select count(*) from qxcalls where priority = 50 and callnumber >= :n",
                        {{"n", kFailing}})
                      .toInt(),
                  kCalls - done);
        EXPECT_EQ(f.Agent().VrPriorityEscal->Value(), done);
        EXPECT_EQ(f.Agent().VrOutMail->Value(), done);
        EXPECT_EQ(f.Agent().VrNumErrors->Value(), 1);
        const QStringList log = f.LogLines();
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].startsWith("Escl Agent Error - ")) << log[0].toStdString();
        // The tick ended: the second condition did not count its minute.
        EXPECT_EQ(f.One("select cur_mins from qx_cond where code = 'B'").toInt(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, EscalationBatches,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
