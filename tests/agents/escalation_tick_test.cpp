// qxescal's minute counters: which conditions fire at which tick, with the
// counters reset at the start and the conditions read again every tick.
#include <gtest/gtest.h>

#include "agents/escalation/escalationtick.h"
#include "agents/shell/lednumber.h"
#include "tests/agents/escalation_fixture.h"

namespace {

class EscalationFiring : public ::testing::TestWithParam<Backend> {
protected:
    qlonglong Minutes(EscalationFixture& f, const QString& code) {
        return f.One("select cur_mins from qx_cond where code = :c", {{"c", code}}).toLongLong();
    }
};

TEST_P(EscalationFiring, ConditionsFireWhenTheirIntervalIsReached) {
    EscalationFixture f(GetParam());
    // A condition that selects nothing: only its counter shows that it fired.
    const QString none = QStringLiteral("callnumber < 0");
    f.AddCondition("EVERY", 1, "T", none);
    f.AddCondition("FIVE", 5, "T", none);
    f.AddCondition("ZERO", 0, "T", none);
    f.AddCondition("NEG", -1, "T", none);
    f.AddCondition("EMPTY", QVariant(), "T", none);
    f.Exec("update qx_cond set cur_mins = 7");
    ASSERT_TRUE(f.StartAgent());
    EXPECT_EQ(f.One("select count(*) from qx_cond where cur_mins = 0").toInt(), 5);

    int fired = 0;
    for (int minute = 1; minute <= 15; ++minute) {
        f.Agent().Timer1Timer();
        fired += 1 + (minute % 5 == 0 ? 1 : 0);
        SCOPED_TRACE(minute);
        EXPECT_EQ(Minutes(f, "EVERY"), 0);
        EXPECT_EQ(Minutes(f, "FIVE"), minute % 5);
        for (const char* never : {"ZERO", "NEG", "EMPTY"}) EXPECT_EQ(Minutes(f, never), minute);
        EXPECT_EQ(f.Agent().VrCondChecked->Value(), fired);
    }
    EXPECT_EQ(f.Agent().VrUptime->Value(), 15);
    EXPECT_EQ(f.Agent().VrNumErrors->Value(), 0);
}

TEST_P(EscalationFiring, ConditionsAreReadAgainAtEveryTick) {
    EscalationFixture f(GetParam());
    f.AddCondition("LOWERED", 10, "T", "callnumber < 0");
    f.AddCondition("GONE", 10, "T", "callnumber < 0");
    ASSERT_TRUE(f.StartAgent());
    for (int i = 0; i < 4; ++i) f.Agent().Timer1Timer();
    EXPECT_EQ(Minutes(f, "LOWERED"), 4);

    // An interval lowered below the counter fires at the next tick.
    f.Exec("update qx_cond set check_mins = 3 where code = 'LOWERED'");
    // Added and deleted conditions are seen.
    f.AddCondition("ADDED", 2, "T", "callnumber < 0");
    f.Exec("update qx_cond set cur_mins = null where code = 'ADDED'");
    f.Exec("delete from qx_cond where code = 'GONE'");
    f.Agent().Timer1Timer();
    EXPECT_EQ(Minutes(f, "LOWERED"), 0);
    EXPECT_EQ(Minutes(f, "ADDED"), 1);
    f.Agent().Timer1Timer();
    EXPECT_EQ(Minutes(f, "ADDED"), 0);
    EXPECT_EQ(f.Agent().VrCondChecked->Value(), 2);
    EXPECT_EQ(f.One("select count(*) from qx_cond").toInt(), 2);
    // Only the counter is written.
    EXPECT_EQ(f.One("select check_mins from qx_cond where code = 'LOWERED'").toInt(), 3);
    EXPECT_EQ(f.Agent().VrNumErrors->Value(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, EscalationFiring,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
