// What qxescal does to a selected call: notifications with call data merged
// in, priority moves within 0..100, closing with its SLA charge, changes of
// stored fields, each with its action row and in one transaction per call.
#include <gtest/gtest.h>

#include "agents/escalation/agentclose.h"
#include "agents/escalation/escalationdata.h"
#include "agents/escalation/escalationtick.h"
#include "agents/escalation/valuetext.h"
#include "agents/shell/lednumber.h"
#include "framework/sql/sqldialect.h"
#include "tests/agents/escalation_fixture.h"

namespace {

// Comments lists a call's action comments for one action code in actnumber order. OnCall adds a
// condition checked every 1 minute whose where picks one call, and links the action first, at
// position 0.
class EscalationActions : public ::testing::TestWithParam<Backend> {
protected:
    static QStringList Comments(EscalationFixture& f, qint64 call, const QString& code) {
        return f.Column(
            "select act_coment from qxaction where callnumber = :n and act_co = :c order by "
            "actnumber",
            {{"n", call}, {"c", code}});
    }
    // A condition selecting one call by its number, with one action.
    static void OnCall(EscalationFixture& f, const QString& code, qint64 call,
                       const QString& action) {
        f.AddCondition(code, 1, "T", QStringLiteral("callnumber = %1").arg(call));
        f.Link(code, action, 0);
    }
};

// paraml1 is a lowercase "t" and still sends to the opener. The subject shows a placeholder
// replaced everywhere it appears. The body keeps the unknown &Nope& and shows severity 1, the
// call's priority of 50, the opening date and the client's name read from qxclient through its
// code.
TEST_P(EscalationActions, NotificationsGoToOpenerAssigneeContactInOrder) {
    EscalationFixture f(GetParam());
    f.AddCall(1001, {{"severity", "1"}});
    f.AddAction("NOTE", "N",
                {{"paraml1", "t"},
                 {"paraml2", "T"},
                 {"paraml3", "T"},
                 {"param2", "Call &Call Number& (&Call Number&)"},
                 {"param4", "&Nope& &Severity& &Priority %& &Date Opened& &Call Client Name&"},
                 {"param5", "P"}});
    OnCall(f, "C1", 1001, "NOTE");
    f.Insert("qxclient", {{"code", "ACME"}, {"clname", "Acme Ltd"}});
    ASSERT_TRUE(f.StartAgent());
    f.Agent().Timer1Timer();

    // coalesce takes mesuser, or clicon where mesuser is empty or null, so one column shows all
    // three recipients in message order.
    EXPECT_EQ(
        f.Column("select coalesce(nullif(mesuser, ''), clicon) from qxoutmes order by msgnum"),
        (QStringList{"OPENER", "ASSIGNEE", "CONTACT"}));
    EXPECT_EQ(Comments(f, 1001, "EACTION"),
              (QStringList{"Escalation Agent generated alarm email to user OPENER",
                           "Escalation Agent generated alarm email to user ASSIGNEE",
                           "Escalation Agent generated alarm email to Client Contact"}));
    EXPECT_EQ(f.Column("select distinct esubject from qxoutmes"), QStringList{"Call 1001 (1001)"});
    // An unknown placeholder stays; a reference shows the referenced name.
    EXPECT_EQ(f.Column("select distinct outmess from qxoutmes"),
              QStringList{"&Nope& 1 50 02/01/2020 09:00 Acme Ltd"});
    EXPECT_EQ(f.One("select count(*) from qxaction where act_co = 'EACTION' and person_co = "
                    "'ADMIN' and assigned = 'ADMIN'")
                  .toInt(),
              3);
    EXPECT_EQ(f.Agent().VrOutMail->Value(), 3);
}

// The cases trace the limits. 98+5 stops at 100, 3-5 stops at 0, and 6-5 gives 1. A null priority
// plus 5 gives 5. Increasing by -80 from 50 gives 0 and the comment keeps "-80", while decreasing
// by -80 gives 100. 50+2.5 is 52.5, which lies within 0.5 of 53. A null comment leaves the text
// unchecked, but one row is still required.
TEST_P(EscalationActions, PriorityMovesStayWithin0And100) {
    struct Case {
        QVariant priority;
        const char* direction;
        double points;
        int expected;
        const char* comment;
    };
    const QList<Case> cases = {
        {98, "I", 5, 100, "Escalation Agent automatically Increased priority level by 5 point(s)"},
        {3, "D", 5, 0, "Escalation Agent automatically Decreased priority level by 5 point(s)"},
        {6, "D", 5, 1, "Escalation Agent automatically Decreased priority level by 5 point(s)"},
        {QVariant(), "I", 5, 5, nullptr},
        {50, "I", -80, 0,
         "Escalation Agent automatically Increased priority level by -80 point(s)"},
        {50, "D", -80, 100, nullptr},
        {50, "I", 2.5, 53,
         "Escalation Agent automatically Increased priority level by 2.5 point(s)"},
    };
    EscalationFixture f(GetParam());
    // Each case gets its own call from 2001 up and its own action and condition named B plus the
    // call number.
    qint64 call = 2000;
    for (const Case& c : cases) {
        ++call;
        f.AddCall(call, {{"priority", c.priority}});
        const QString code = QStringLiteral("B%1").arg(call);
        f.AddAction(code, "B", {{"param1", c.direction}, {"paramn1", c.points}});
        OnCall(f, code, call, code);
    }
    ASSERT_TRUE(f.StartAgent());
    f.Agent().Timer1Timer();
    call = 2000;
    for (const Case& c : cases) {
        ++call;
        SCOPED_TRACE(call);
        EXPECT_NEAR(
            f.One("select priority from qxcalls where callnumber = :n", {{"n", call}}).toDouble(),
            c.expected, 0.5);
        const QStringList comments = Comments(f, call, "EACTION");
        ASSERT_EQ(comments.size(), 1);
        if (c.comment) {
            EXPECT_EQ(comments[0], c.comment);
        }
    }
    // Every case counts as one priority change, the capped ones included.
    EXPECT_EQ(f.Agent().VrPriorityEscal->Value(), cases.size());
}

// A priority action saved without its direction cannot be applied: the call
// keeps its priority and gets no action row, and the log says so once.
TEST_P(EscalationActions, APriorityActionWithoutDirectionIsLoggedNotApplied) {
    // The action has points in paramn1 but no param1.
    EscalationFixture f(GetParam());
    f.AddCall(2101, {{"priority", 40}});
    f.AddAction("NODIR", "B", {{"paramn1", 5}});
    OnCall(f, "NODIR", 2101, "NODIR");
    ASSERT_TRUE(f.StartAgent());
    f.Agent().Timer1Timer();
    EXPECT_EQ(f.One("select priority from qxcalls where callnumber = 2101").toInt(), 40);
    EXPECT_TRUE(Comments(f, 2101, "EACTION").isEmpty());
    EXPECT_EQ(f.Agent().VrPriorityEscal->Value(), 0);
    EXPECT_EQ(f.LogLines(),
              QStringList{"Escalation Agent: action NODIR has no priority direction, call 2101 "
                          "unchanged"});
}

// SLA 5 starts with 10 incidents and a cost of 1000. Call 3001's two WORK actions cost 30 and 20.
// So closing it must leave 9 incidents and 950 (1000 - 50), only once over three ticks.
TEST_P(EscalationActions, ClosingChargesTheSlaOnceAndTheCallIsNotSelectedAgain) {
    EscalationFixture f(GetParam());
    f.Insert("qxslahed", {{"slanumber", 5},
                          {"slatype", "I"},
                          {"datefrom", QDateTime(QDate(2019, 1, 1), QTime(0, 0))},
                          {"dateto", QDateTime(QDate(2030, 1, 1), QTime(0, 0))},
                          {"incidents", 10},
                          {"remincindt", 10},
                          {"slacost", 1000},
                          {"remaincost", 1000}});
    f.AddCall(3001, {{"covintsla", 5}});
    f.AddCall(3002, {{"covintsla", 5}});
    for (int n : {1, 2})
        f.Insert("qxaction", {{"callnumber", 3001},
                              {"actnumber", n},
                              {"act_co", "WORK"},
                              {"act_cost", n == 1 ? 30 : 20}});
    f.AddAction("SHUT", "D", {{"param2", "Closed for want of news"}});
    OnCall(f, "C3001", 3001, "SHUT");
    OnCall(f, "C3002", 3002, "SHUT");
    // A user closes 3002 after it was selected: the agent's close is refused.
    ASSERT_TRUE(f.StartAgent());
    // The call is closed after StartAgent, directly in the table, before the condition is applied
    // to it. ApplyToCall still returns true, and the refusal shows only as a log line.
    f.Exec("update qxcalls set stat = 'C' where callnumber = 3002");
    ASSERT_TRUE(f.Agent().Escalation().SelectCondition("C3002"));
    EXPECT_TRUE(f.Agent().Escalation().ApplyToCall(3002));
    EXPECT_EQ(f.LogLines(), QStringList{"Call 3002 is not open - it may already have been closed"});

    for (int i = 0; i < 3; ++i) f.Agent().Timer1Timer();
    EXPECT_EQ(f.One("select stat from qxcalls where callnumber = 3001").toString(), "C");
    EXPECT_EQ(f.One("select probresl from qxcalls where callnumber = 3001").toString(),
              "Closed for want of news");
    EXPECT_EQ(f.One("select dateclose from qxcalls where callnumber = 3001").toDateTime(),
              EscalationFixture::Moment());
    EXPECT_EQ(Comments(f, 3001, "CLOSE"), QStringList{"Call Closed by Escalation Agent"});
    EXPECT_EQ(f.One("select remincindt from qxslahed where slanumber = 5").toInt(), 9);
    EXPECT_DOUBLE_EQ(f.One("select remaincost from qxslahed where slanumber = 5").toDouble(), 950);
    EXPECT_EQ(Comments(f, 3002, "CLOSE"), QStringList{});
    EXPECT_EQ(f.Agent().VrCallsClosed->Value(), 1);
    EXPECT_EQ(f.Agent().VrNumErrors->Value(), 0);

    // The routine itself refuses a call that is not open and writes nothing.
    auto db = f.Area().Connect();
    // 3001 is closed by now, so the routine throws. The SLA's 9 remaining incidents show it
    // charged nothing more.
    EXPECT_THROW(qxescal::CloseCallByAgent(*db, 3001, "x", EscalationFixture::Moment(), "ADMIN"),
                 qxescal::ECallNotOpen);
    EXPECT_EQ(f.One("select remincindt from qxslahed where slanumber = 5").toInt(), 9);

    // An action without a resolution text still closes the call.
    f.AddCall(3003);
    qxescal::CloseCallByAgent(*db, 3003, QString(), EscalationFixture::Moment(), "ADMIN");
    EXPECT_EQ(f.One("select stat from qxcalls where callnumber = 3003").toString(), "C");
    EXPECT_EQ(Comments(f, 3003, "CLOSE"), QStringList{"Call Closed by Escalation Agent"});
}

// The comment is 25 characters of "Escalation Agent changed ", 40 of alias, 4 of " to " and 16 of
// date and time, 85 in all. Cutting at 80 keeps the date and the blank after it.
TEST_P(EscalationActions, OnlyStoredFieldsChangeAndCommentsAreCut) {
    EscalationFixture f(GetParam());
    // A date field with a long alias, to see the comment cut.
    f.Insert("qxddflds", {{"code", "XLONG"},
                          {"tbl", "QXCALLS"},
                          {"field_name", "dateclose"},
                          {"field_alas", "Date the call was finally resolved by IT"},
                          {"field_real", "R"},
                          {"field_type", "D"},
                          {"field_len", 0}});
    const QDateTime due(QDate(2024, 6, 1), QTime(12, 0));
    struct Case {
        const char* field;
        QVariantMap params;
        const char* column;
        QVariant expected;    // the column afterwards
        const char* comment;  // nullptr: refused, no action row, one log line
    };
    // The refused cases are the call number, the status, the client and an unknown field code.
    // Each leaves its column as AddCall set it and writes one log line and no action row.
    const QList<Case> cases = {
        {"QXCALLSSEVERITY",
         {{"param3", "3"}},
         "severity",
         "3",
         "Escalation Agent changed Severity to 3"},
        {"QXCALLSANALY_1",
         {{"paramn1", 2024}},
         "analy_1",
         2024,
         "Escalation Agent changed Year Opened to 2024"},
        // 85 characters, cut to 80 (the stored comment ends in a blank).
        {"XLONG",
         {{"paramd1", due}},
         "dateclose",
         due,
         "Escalation Agent changed Date the call was finally resolved by IT to 01/06/2024"},
        {"QXCALLSCALLNUMBER", {{"paramn1", 99}}, "callnumber", QVariant(), nullptr},
        {"QXCALLSSTAT", {{"param3", "C"}}, "stat", "O", nullptr},
        {"QXCALLSCLIENTNAME", {{"param3", "Other"}}, "client_co", "ACME", nullptr},
        {"NOSUCHFIELD", {{"param3", "x"}}, "severity", "1", nullptr},
    };
    qint64 call = 4000;
    for (const Case& c : cases) {
        ++call;
        f.AddCall(call, {{"severity", "1"}});
        const QString code = QStringLiteral("D%1").arg(call);
        QVariantMap params = c.params;
        params["param1"] = c.field;
        f.AddAction(code, "C", params);
        OnCall(f, code, call, code);
    }
    ASSERT_TRUE(f.StartAgent());
    f.Agent().Timer1Timer();
    call = 4000;
    int refused = 0;
    for (const Case& c : cases) {
        ++call;
        SCOPED_TRACE(c.field);
        const QVariant now =
            f.One(QStringLiteral("select %1 from qxcalls where callnumber = :n").arg(c.column),
                  {{"n", call}});
        // A datetime is compared as a datetime and other values as trimmed text. An invalid
        // expected value means the row must still carry its own call number.
        if (c.expected.typeId() == QMetaType::QDateTime)
            EXPECT_EQ(now.toDateTime(), c.expected.toDateTime());
        else if (c.expected.isValid())
            EXPECT_EQ(now.toString().trimmed(), c.expected.toString());
        else
            EXPECT_EQ(now.toLongLong(), call);  // the number is kept
        if (c.comment) {
            EXPECT_EQ(Comments(f, call, "EACTION"), QStringList{c.comment});
        } else {
            ++refused;
            EXPECT_EQ(Comments(f, call, "EACTION"), QStringList{});
        }
    }
    // No call was renumbered to 99.
    EXPECT_EQ(f.One("select count(*) from qxcalls where callnumber = 99").toInt(), 0);
    // The log has one line per refused case and nothing for the applied ones. The data changes
    // counter counts only the three applied.
    EXPECT_EQ(f.LogLines().size(), refused);
    EXPECT_EQ(f.Agent().VrDataChanges->Value(), cases.size() - refused);
    EXPECT_EQ(f.Agent().VrNumErrors->Value(), 0);
}

// Condition A bumps a call and then sends the broken notification. Condition B would bump 5002
// again. Both calls must stay at 50 with no action or message rows, and there must be one error.
TEST_P(EscalationActions, AFailingActionRollsBackItsCallAndEndsTheTick) {
    EscalationFixture f(GetParam());
    f.AddCall(5001);
    f.AddCall(5002);
    // A reference placeholder whose table does not exist fails the notification.
    f.AddBrokenReferenceField();
    f.AddAction("BUMP", "B", {{"param1", "I"}, {"paramn1", 1}});
    f.AddAction("BROKEN", "N", {{"param3", "ADMIN"}, {"param2", "&Broken&"}, {"param5", "P"}});
    f.AddCondition("A", 1, "T", "callnumber in (5001, 5002)");
    f.Link("A", "BUMP", 0);
    f.Link("A", "BROKEN", 1);
    f.AddCondition("B", 1, "T", "callnumber = 5002");
    f.Link("B", "BUMP", 0);
    ASSERT_TRUE(f.StartAgent());
    f.Agent().Timer1Timer();
    // The bump of the first call went back with the failed notification,
    // and the tick ended: nothing reached the other call or condition.
    EXPECT_EQ(f.Column("select priority from qxcalls order by callnumber"),
              (QStringList{"50", "50"}));
    EXPECT_EQ(f.One("select count(*) from qxaction").toInt(), 0);
    EXPECT_EQ(f.One("select count(*) from qxoutmes").toInt(), 0);
    EXPECT_EQ(f.Agent().VrNumErrors->Value(), 1);
    EXPECT_EQ(f.Agent().VrPriorityEscal->Value(), 0);
    const QStringList log = f.LogLines();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("Escl Agent Error - "));
    // The tick ended before the second condition counted its minute.
    EXPECT_EQ(f.One("select cur_mins from qx_cond where code = 'B'").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, EscalationActions,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// StrRpl replaces in one left-to-right pass without rescanning what it inserted. So "&A&" inside
// the replacement stays, and "aaa" with "aa" gives "ba". ValueText drops a whole number's ".0",
// shows a null as empty, and writes a date as day/month/year hours:minutes without seconds.
TEST(EscalationValues, ReplacementIsOnePassAndValuesReadAsShown) {
    using qxescal::StrRpl;
    EXPECT_EQ(StrRpl("&A& and &A&", "&A&", "x&A&y"), "x&A&y and x&A&y");
    EXPECT_EQ(StrRpl("aaa", "aa", "b"), "ba");
    EXPECT_EQ(StrRpl("none", "&A&", "x"), "none");
    using qxescal::ValueText;
    EXPECT_EQ(ValueText(QVariant()), "");
    EXPECT_EQ(ValueText(5.0), "5");
    EXPECT_EQ(ValueText(12.5), "12.5");
    EXPECT_EQ(ValueText(qlonglong(7)), "7");
    EXPECT_EQ(ValueText(QDateTime(QDate(2024, 3, 1), QTime(9, 5, 30))), "01/03/2024 09:05");
    EXPECT_EQ(ValueText(QString("text")), "text");
}

}  // namespace
