// Change projects as rules alone, on real data areas of each kind: closing a
// project with the calls linked to it, linking and unlinking calls from
// either side, the lists the windows read, and the audit texts.
#include <gtest/gtest.h>

#include <QDateTime>

#include "client/changes/projectclosing.h"
#include "client/changes/projectlinks.h"
#include "client/changes/projectrows.h"
#include "framework/calls/callclosing.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/dataarea.h"
#include "tests/support/seeds.h"

// googletest calls this to print a QString in a failed expectation; it sits outside the anonymous
// namespace because argument-dependent lookup searches only QString's own namespace.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// One fixed moment is handed to every close and link, so nothing the rules write depends on the
// clock.
const QDateTime kNow(QDate(2026, 4, 2), QTime(9, 30));

// Project 12 with open call 100 and closed call 101; project 13 with open
// call 102. The open calls are under SLA 5 (10 incidents left).
class ChangeRules : public ::testing::TestWithParam<Backend> {
protected:
    // Each test gets a data area of the parameter's kind. SLA 5 starts with 10 incidents remaining
    // and every call a close shuts takes one, so closing call 100 leaves 9.
    void SetUp() override {
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
        SeedRow(*db_, "qxslahed",
                {{"slanumber", 5},
                 {"incidents", 10},
                 {"remincindt", 10},
                 {"slacost", 0},
                 {"remaincost", 0}});
        SeedRow(*db_, "qxcm", {{"cmnumber", 12}, {"descriptio", "New server"}, {"status", "OPEN"}});
        SeedRow(*db_, "qxcm", {{"cmnumber", 13}, {"descriptio", "New desks"}, {"status", "OPEN"}});
        // Call 101 is already closed, so it shows which calls a close leaves alone.
        Call(100, 12, "O");
        Call(101, 12, "C");
        Call(102, 13, "O");
    }
    // Seeds a call under SLA 5 with one OPEN action. An invalid project leaves cmnumber out of the
    // insert, so the call has no project at all, which is not the same as project 0.
    void Call(int number, const QVariant& project, const char* stat) {
        QVariantMap columns{
            {"callnumber", number}, {"dateopen", QDateTime(QDate(2026, 3, 1), QTime(8, 0))},
            {"stat", stat},         {"probdesc", "Slow disk"},
            {"covintsla", 5},       {"covextsla", 0}};
        if (project.isValid()) columns.insert("cmnumber", project);
        SeedRow(*db_, "qxcalls", columns);
        SeedRow(*db_, "qxaction",
                {{"callnumber", number}, {"actnumber", 1}, {"act_co", "OPEN"}, {"act_cost", 0}});
    }
    // The update has no where clause, so the option applies to every control row of the area.
    void Option(const QString& option) {
        ExecWith(*db_, "update qxcontrl set calls_cmop = :o", {{"o", option}});
    }
    QVariant One(const QString& sql) { return SelectValue(*db_, sql); }
    QString Stat(int call) {
        return One(QStringLiteral("select stat from qxcalls where callnumber = %1").arg(call))
            .toString()
            .trimmed();
    }
    // Counts CLOSE actions rather than reading stat, so a call closed twice would show 2, not 1.
    int Closes(int call) {
        return One(QStringLiteral("select count(*) from qxaction where callnumber = %1 and "
                                  "act_co = 'CLOSE'")
                       .arg(call))
            .toInt();
    }
    int SlaLeft() { return One("select remincindt from qxslahed where slanumber = 5").toInt(); }
    QString Status(int project) {
        return One(QStringLiteral("select status from qxcm where cmnumber = %1").arg(project))
            .toString()
            .trimmed();
    }
    // Closes the project as ADMIN at kNow and returns the numbers, as doubles, of the calls that
    // this close shut.
    QList<double> Close(int project, const QString& status) {
        TProjectClose c;
        c.ProjectNumber = project;
        c.Status = status;
        c.UserCode = "ADMIN";
        c.Moment = kNow;
        return CloseProject(*db_, c);
    }
    // The next update of call `number` fails in the database.
    void FailUpdatesOf(int number) {
        // Kind "F" gets a trigger in SQLite syntax that aborts the statement. The other kind first
        // needs a plpgsql function, because a PostgreSQL trigger can only run a function. Either
        // way only updates whose new row has the given callnumber fail.
        if (area_->Kind() == "F") {
            db_->ExecSQL(QStringLiteral("create trigger failclose before update on qxcalls when "
                                        "new.callnumber = %1 begin select raise(abort, 'forced "
                                        "failure'); end")
                             .arg(number));
        } else {
            db_->ExecSQL(QStringLiteral("create function failclose() returns trigger language "
                                        "plpgsql as $$ begin if new.callnumber = %1 then raise "
                                        "exception 'forced failure'; end if; return new; end $$")
                             .arg(number));
            db_->ExecSQL(
                "create trigger failclose before update on qxcalls for each row execute "
                "function failclose()");
        }
    }
    void StopFailing() {
        // PostgreSQL names a trigger together with its table, while the other kind takes the name
        // alone.
        db_->ExecSQL("drop trigger failclose" + QString(area_->Kind() == "F" ? "" : " on qxcalls"));
    }

    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
};

TEST_P(ChangeRules, ClosingAProjectClosesItsOpenCallsAsTheOptionSays) {
    // Options A and B leave a closed project's open calls open; C, D and E close them.
    const struct {
        const char* option;
        bool closesCalls;
    } cases[] = {{"A", false}, {"B", false}, {"C", true}, {"D", true}, {"E", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        // Each option starts from freshly seeded data. The connection is dropped first, so it is
        // gone before SetUp replaces the area it was opened on.
        db_.reset();
        SetUp();
        Option(c.option);
        const QList<double> closed = Close(12, "DONE");
        EXPECT_EQ(Status(12), "DONE");
        EXPECT_EQ(closed, c.closesCalls ? QList<double>{100} : QList<double>{});
        EXPECT_EQ(Stat(100), c.closesCalls ? "C" : "O");
        EXPECT_EQ(Closes(100), c.closesCalls ? 1 : 0);
        // One incident per shut call: 10 becomes 9 when call 100 is closed.
        EXPECT_EQ(SlaLeft(), c.closesCalls ? 9 : 10);
        if (c.closesCalls)
            EXPECT_EQ(One("select probresl from qxcalls where callnumber = 100").toString(),
                      "Call Closed by CM Project Closure");
        // The closed call and the other project's call are left alone.
        EXPECT_EQ(Closes(101), 0);
        // probresl of call 101 stays null, so the closing text goes only into calls this close
        // shut.
        EXPECT_TRUE(One("select probresl from qxcalls where callnumber = 101").isNull());
        EXPECT_EQ(Stat(102), "O");
        EXPECT_EQ(Status(13), "OPEN");
    }
}

TEST_P(ChangeRules, AProjectOnHoldClosesAgainOnlyTheCallsOpenedSince) {
    // Closing to HOLD under option C already shuts call 100, and HOLD still counts as closable, so
    // the project can be closed a second time.
    Option("C");
    EXPECT_EQ(Close(12, "HOLD"), QList<double>{100});
    EXPECT_TRUE(ProjectClosable(Status(12)));
    Call(103, 12, "O");
    // Only call 103, opened after the first close, comes back. Call 100 keeps its single CLOSE
    // action and the SLA goes from 9 to 8.
    EXPECT_EQ(Close(12, "DONE"), QList<double>{103});
    EXPECT_EQ(Closes(100), 1);
    EXPECT_EQ(Closes(103), 1);
    EXPECT_EQ(SlaLeft(), 8);
    EXPECT_FALSE(ProjectClosable(Status(12)));
}

TEST_P(ChangeRules, AFailedCallCloseChangesNothingAndTheCloseCanBeRepeated) {
    // The result {100, 103} further down shows call 100 is handled before 103, so the forced
    // failure comes after call 100 was already closed in the same run.
    Option("E");
    Call(103, 12, "O");
    FailUpdatesOf(103);
    EXPECT_ANY_THROW(Close(12, "DONE"));
    // No transaction is left open, and the project status, call 100, its actions and the SLA count
    // are all as before. The whole close is undone as one unit.
    EXPECT_FALSE(db_->InTransaction());
    EXPECT_EQ(Status(12), "OPEN");
    EXPECT_EQ(Stat(100), "O");
    EXPECT_EQ(Closes(100), 0);
    EXPECT_EQ(SlaLeft(), 10);
    StopFailing();
    // With the trigger gone, the same close succeeds in full: two calls, two CLOSE actions, and 10
    // − 2 = 8 incidents left.
    EXPECT_EQ(Close(12, "DONE"), (QList<double>{100, 103}));
    EXPECT_EQ(Status(12), "DONE");
    EXPECT_EQ(Closes(100) + Closes(103), 2);
    EXPECT_EQ(SlaLeft(), 8);
}

TEST_P(ChangeRules, LinkingFromTheCallSideClosesTheOpenCallOnlyUnderOptionB) {
    // Only option B closes an open call linked from the call side. Call 101 was closed from the
    // start, so under B nothing is closed for it.
    const struct {
        const char* option;
        int call;
        bool closed;
    } cases[] = {{"A", 102, false}, {"B", 102, true}, {"B", 101, false}, {"C", 102, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.option).arg(c.call).toStdString());
        Option(c.option);
        // The count is taken before each link because CLOSE actions pile up across the cases on
        // the same data.
        const int before = Closes(c.call);
        // The call moves here from any other project.
        const TCallLinkOutcome outcome =
            LinkCallFromCall(*db_, {double(c.call), 12, "ADMIN", kNow});
        EXPECT_EQ(outcome.Closed, c.closed);
        EXPECT_EQ(CallProject(*db_, c.call), 12);
        EXPECT_EQ(Closes(c.call) - before, c.closed ? 1 : 0);
        if (c.closed)
            EXPECT_EQ(One(QStringLiteral("select probresl from qxcalls where callnumber = %1")
                              .arg(c.call))
                          .toString(),
                      "Call Linked to CM Project");
        // Moving the call on to project 13 means the next case again links a call that sits under
        // another project.
        LinkCall(*db_, c.call, 13);
    }
}

TEST_P(ChangeRules, UnlinkedCallsAndLinkedProjects) {
    // Call 104 has a null project and call 105 has project 0. Both count as unlinked, as does call
    // 102 once UnlinkCall sets it to 0.
    Call(104, QVariant(), "C");  // no project at all
    Call(105, 0, "O");
    UnlinkCall(*db_, 102);
    EXPECT_EQ(CallProject(*db_, 102), 0);
    TOEDataSet unlinked(db_.get());
    PrepareUnlinkedCalls(unlinked);
    unlinked.Open();
    QList<int> listed;
    for (unlinked.First(); !unlinked.Eof(); unlinked.Next())
        listed << int(unlinked.FieldByName("callnumber").AsFloat());
    // Only unlinked calls are listed, here in call-number order, and the list also carries the
    // problem description field.
    EXPECT_EQ(listed, (QList<int>{102, 104, 105}));
    EXPECT_NE(unlinked.FindField("probdesc"), nullptr);

    // Calls 100 and 101 both count, so a closed call still ties a project. Project 13 has nothing
    // left after 102 was unlinked, so it may be deleted.
    EXPECT_EQ(LinkedCallCount(*db_, 12), 2);
    try {
        CheckProjectDeletable(*db_, 12);
        ADD_FAILURE() << "a linked project is deletable";
    } catch (const EProjectLinked& e) {
        EXPECT_STREQ(e.what(), "2 calls are linked to this project - remove the links first");
    }
    EXPECT_NO_THROW(CheckProjectDeletable(*db_, 13));
}

TEST_P(ChangeRules, ListsCarryTheirDescriptionsAndTextsShowWholeNumbers) {
    SeedUser(*db_, "JANE").Person("Jane", "Doe").Insert();
    // Action 2 has a type and a user that do not exist. It still appears, with an empty
    // description, so missing descriptions never drop a row.
    SeedRow(*db_, "qxcmacts",
            {{"cmnumber", 12}, {"cmactno", 1}, {"acttype", "PLAN"}, {"usercode", "JANE"}});
    SeedRow(*db_, "qxcmacts",
            {{"cmnumber", 12}, {"cmactno", 2}, {"acttype", "GONE"}, {"usercode", "NOBODY"}});
    TOEDataSet actions(db_.get());
    PrepareProjectActions(actions, TSqlDialect::ForKind(area_->Kind()));
    actions.ParamByName("cmnumber") = 12;
    actions.Open();
    ASSERT_EQ(actions.RecordCount(), 2);  // unknown codes keep their rows
    EXPECT_EQ(actions.FieldByName("actdesc").AsString().trimmed(), "Planning");
    EXPECT_EQ(actions.FieldByName("fullname").AsString().trimmed(), "Jane Doe");
    actions.Next();
    EXPECT_TRUE(actions.FieldByName("actdesc").AsString().isEmpty());

    // A status with no description gives an empty statusdesc rather than losing the project from
    // the list.
    ExecWith(*db_, "update qxcm set status = :s where cmnumber = 13", {{"s", "NOSUCH"}});
    TOEDataSet projects(db_.get());
    PrepareProjects(projects);
    projects.Open();
    ASSERT_EQ(projects.RecordCount(), 2);
    EXPECT_EQ(projects.FieldByName("cmnumber").AsFloat(), 13);  // newest first
    EXPECT_TRUE(projects.FieldByName("statusdesc").AsString().isEmpty());
    projects.Next();
    EXPECT_EQ(projects.FieldByName("statusdesc").AsString().trimmed(), "Open");

    // Codes are trimmed, and whole-number doubles print without a fraction, e.g. 12.0 shows as 12.
    EXPECT_EQ(ActionAddedText(" PLAN ", 12.0), "Action PLAN added for CM Project 12");
    EXPECT_EQ(ActionEditedText("TEST", 12.0), "Edited action TEST for CM Project 12");
    EXPECT_EQ(CallLinkedText(100.0, 12.0), "Call 100 Linked to CM Project 12");
    EXPECT_EQ(LinkQuestion(12.0), "Link Call to Change Management Project 12?");
    // Only OPEN and HOLD are closable; an empty, blank or DONE status is not.
    for (const char* s : {"", " ", "DONE"}) EXPECT_FALSE(ProjectClosable(s)) << s;
    for (const char* s : {"OPEN", "HOLD"}) EXPECT_TRUE(ProjectClosable(s)) << s;
}

// The whole suite runs once per backend, each instance named by NameOf.
INSTANTIATE_TEST_SUITE_P(Kinds, ChangeRules, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
