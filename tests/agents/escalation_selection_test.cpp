// Which open calls an escalation condition selects: rule lines joined by
// AND with their values as parameters, calculated fields per database kind,
// stored SQL as one read-only SELECT, and conditions that cannot be run
// logged one by one while the others run.
#include <gtest/gtest.h>

#include "agents/escalation/conditiontext.h"
#include "agents/shell/lednumber.h"
#include "tests/agents/escalation_fixture.h"
#include "tests/support/libraryprobe.h"

namespace {

struct Rule {
    const char* field;
    const char* opr;
    const char* v1;
    const char* v2;
};

struct SelectionCase {
    const char* name;
    QList<Rule> rules;  // none: the stored SQL below
    const char* sqlrules;
    QStringList expected;  // call numbers given the EACTION row
};

class EscalationSelection : public ::testing::TestWithParam<Backend> {
protected:
    // Calls 1001..1007; 1004 is closed; 1007 was opened in the future.
    static void AddCalls(EscalationFixture& f) {
        f.AddCall(1001, {{"severity", "1"}, {"priority", 7}});
        f.AddCall(1002, {{"severity", "1"}, {"priority", 11}});
        f.AddCall(1003, {{"severity", "2"}, {"priority", 5}});
        f.AddCall(1004, {{"severity", "1"}, {"priority", 7}, {"stat", "C"}});
        f.AddCall(1005, {{"clper_co", "O'BRIEN"}});
        f.AddCall(1006, {{"clper_co", "ab:cd"}});
        f.AddCall(1007, {{"clper_co", "OBRIEN"},
                         {"dateopen", QDateTime(QDate(2999, 1, 1), QTime(0, 0))}});
        // Every condition notifies ADMIN by pager: one EACTION row per call.
        f.AddAction("NOTE", "N",
                    {{"param3", "ADMIN"}, {"param2", "S"}, {"param4", "T"}, {"param5", "P"}});
    }
    static QStringList Actioned(EscalationFixture& f) {
        return f.Column(
            "select callnumber from qxaction where act_co = 'EACTION' order by callnumber");
    }
};

TEST_P(EscalationSelection, ConditionsSelectExactlyTheirOpenCalls) {
    const QStringList allOpen = {"1001", "1002", "1003", "1005", "1006", "1007"};
    const QList<SelectionCase> cases = {
        {"severity and priority between",
         {{"QXCALLSSEVERITY", "EQ", "'1'", ""}, {"QXCALLSPRIORITY", "BT", "5", "10"}},
         "",
         {"1001"}},
        {"quote doubled", {{"QXCALLSCLPER_CO", "EQ", "'O''BRIEN'", ""}}, "", {"1005"}},
        {"colon as typed", {{"QXCALLSCLPER_CO", "EQ", "'ab:cd'", ""}}, "", {"1006"}},
        {"not equal and less",
         {{"QXCALLSPRIORITY", "NE", "50", ""}, {"QXCALLSPRIORITY", "LT", "7", ""}},
         "",
         {"1003"}},
        {"timestamp", {{"QXCALLSDATEOPEN", "GT", "{ts '2021-01-01 00:00:00'}", ""}}, "", {"1007"}},
        {"date",
         {{"QXCALLSDATEOPEN", "LE", "{d '2021-01-01'}", ""}, {"QXCALLSPRIORITY", "BT", "11", "20"}},
         "",
         {"1002"}},
        // The kind's expression of a calculated field: hours since opening.
        {"calculated field",
         {{"QXCALLSHOURSOPEN", "GT", "1000", ""}},
         "",
         {"1001", "1002", "1003", "1005", "1006"}},
        // A top-level OR in stored SQL never reaches closed calls.
        {"stored OR", {}, "priority = 7 or 1 = 1", allOpen},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EscalationFixture f(GetParam());
        AddCalls(f);
        const bool stored = c.rules.isEmpty();
        f.AddCondition("COND", 1, stored ? "T" : "F", QString::fromUtf8(c.sqlrules));
        int seq = 1;
        for (const Rule& r : c.rules) f.AddRule("COND", seq++, r.field, r.opr, r.v1, r.v2);
        f.Link("COND", "NOTE", 0);
        ASSERT_TRUE(f.StartAgent());
        f.Agent().Timer1Timer();
        EXPECT_EQ(Actioned(f), c.expected);
        EXPECT_EQ(f.Agent().VrNumErrors->Value(), 0) << f.LogLines().join("\n").toStdString();
    }
}

TEST_P(EscalationSelection, AConditionThatCannotRunIsLoggedAndTheOthersRun) {
    EscalationFixture f(GetParam());
    AddCalls(f);
    f.AddCondition("A_NOFIELD", 1);
    f.AddRule("A_NOFIELD", 1, "QXCALLSSEVERITY", "EQ", "'1'");
    f.AddRule("A_NOFIELD", 2, "NOPE", "EQ", "'1'");
    f.AddCondition("B_NOLINES", 1);
    f.AddCondition("C_SECOND", 1, "T", "1 = 1; delete from qxcalls");
    f.AddCondition("D_BADVALUE", 1);
    f.AddRule("D_BADVALUE", 1, "QXCALLSSEVERITY", "EQ", "'1");
    f.AddCondition("E_FINE", 1);
    f.AddRule("E_FINE", 1, "QXCALLSCLPER_CO", "EQ", "'ab:cd'");
    // Stored text that would load a library into the agent.
    LibraryProbe probe;
    f.AddCondition("F_LIBRARY", 1, "T",
                   probe.LoadStatement().replace("select ", "") + " is not null");
    for (const char* c :
         {"A_NOFIELD", "B_NOLINES", "C_SECOND", "D_BADVALUE", "E_FINE", "F_LIBRARY"})
        f.Link(c, "NOTE", 0);
    ASSERT_TRUE(f.StartAgent());
    f.Agent().Timer1Timer();

    EXPECT_EQ(f.Agent().VrCondChecked->Value(), 6);
    EXPECT_EQ(f.Agent().VrNumErrors->Value(), 5);
    EXPECT_FALSE(probe.Loaded());
    const QStringList log = f.LogLines();
    ASSERT_EQ(log.size(), 5) << log.join("\n").toStdString();
    if (GetParam() == Backend::Sqlite) {
        EXPECT_EQ(log.filter(LoadRefusedText()).size(), 1) << log.join("\n").toStdString();
    }
    for (const QString& line : log)
        EXPECT_TRUE(line.startsWith("Escl Agent Error - ")) << line.toStdString();
    EXPECT_TRUE(log.contains("Escl Agent Error - Field NOPE is not a field of the calls table"));
    EXPECT_TRUE(log.contains("Escl Agent Error - The condition has no rule lines"));
    EXPECT_TRUE(
        log.contains("Escl Agent Error - Rule value '1 is not a number, a quoted text "
                     "or a date"));
    EXPECT_EQ(Actioned(f), QStringList{"1006"});
    EXPECT_EQ(f.One("select count(*) from qxcalls").toInt(), 7);
}

// Stored SQL stands inside the parentheses after "stat='O' and": a text
// that would close them is refused with one log line at each firing, and
// never reaches the closed call 1004 (whose refusal would log a line per
// closed call).
TEST_P(EscalationSelection, StoredSqlOnlyNarrowsTheOpenCalls) {
    struct Case {
        const char* sqlrules;
        QStringList actioned;
        const char* logged;  // "": nothing logged
    };
    const QList<Case> cases = {
        {"1=1) or (stat='C'", {}, "The condition closes a parenthesis it did not open."},
        {"1=1) union select * from qxcalls where (1=1",
         {},
         "The condition closes a parenthesis it did not open."},
        {"(priority = 7", {}, "The condition leaves a parenthesis open."},
        {"priority = 7 or clper_co = ')' or (stat='C'",
         {},
         "The condition leaves a parenthesis open."},
        // Read as one database kind reads it, the comment ends early.
        {"priority = 7 /* /* */ ) or (stat='C' */",
         {},
         "The condition closes a parenthesis it did not open."},
        // Parentheses in quotes and comments are not the statement's.
        {"priority = 7 /* ) or (stat='C' */", {"1001"}, ""},
        {"clper_co = ')' or (priority = 7)", {"1001"}, ""},
        {"priority = 7 -- ) or (stat='C'", {"1001"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sqlrules);
        EscalationFixture f(GetParam());
        AddCalls(f);
        f.AddCondition("COND", 1, "T", QString::fromUtf8(c.sqlrules));
        f.Link("COND", "NOTE", 0);
        ASSERT_TRUE(f.StartAgent());
        f.Agent().Timer1Timer();
        EXPECT_EQ(Actioned(f), c.actioned);
        const QStringList expected =
            *c.logged ? QStringList{"Escl Agent Error - " + QString::fromUtf8(c.logged)}
                      : QStringList();
        EXPECT_EQ(f.LogLines(), expected) << f.LogLines().join("\n").toStdString();
        EXPECT_EQ(f.Agent().VrNumErrors->Value(), expected.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, EscalationSelection,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

TEST(EscalationConditionText, RuleValuesAreParsedNotPasted) {
    struct Case {
        const char* literal;
        QVariant value;
    };
    const QList<Case> good = {
        {"5", qlonglong(5)},
        {"-2.5", 2.5 * -1},
        {"'O''BRIEN'", "O'BRIEN"},
        {"'ab:cd'", "ab:cd"},
        {"''", ""},
        {"{d '2024-02-29'}", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"{ts '2024-02-29 13::45::00'}", QDateTime(QDate(2024, 2, 29), QTime(13, 45))},
        {"{ts '2024-02-29 13:45:10'}", QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10))},
    };
    for (const Case& c : good) EXPECT_EQ(qxescal::ParseTestValue(c.literal), c.value) << c.literal;
    for (const char* bad : {"", "'open", "1 or 1=1", "'a' or 'b'", "abc", "{d '2024-02-30'}",
                            "5; delete from qxcalls"})
        EXPECT_THROW(qxescal::ParseTestValue(bad), qxescal::ECondition) << bad;
    EXPECT_EQ(qxescal::field_opr("BT"), " >= ");
    EXPECT_EQ(qxescal::field_opr("XX"), "");
}

}  // namespace
