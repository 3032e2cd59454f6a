// Opening and closing a call as rules alone: no application object, no
// window, on real data areas of each kind.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <functional>

#include "framework/calls/callclosing.h"
#include "framework/calls/callopening.h"
#include "framework/sql/hkw_lib.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/dataarea.h"

namespace {

const QDateTime kOpened(QDate(2026, 3, 5), QTime(10, 0));
const QDateTime kClosed(QDate(2026, 3, 6), QTime(14, 35, 27));

// A data area with one open call 1000 of client ACME, contact BOB (whose
// e-mail system always mails closures), under SLA 5, with an opening action
// and one costing 30.
class CallRules : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // The rules must run without any application object, so the test fails if one exists.
        ASSERT_EQ(QCoreApplication::instance(), nullptr);
        // Also called again inside the loops below, to give each case a new data area and
        // connection.
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
        Exec(
            "insert into qx_email (code, sysdesc, cls_email, cls_text) values "
            "('SMTP1', 'Office mail', 'A', 'Your call has been closed.')");
        Exec("insert into qxclient (code, clname) values ('ACME', 'Acme')");
        Exec(
            "insert into qxclicon (cl_code, clpercode, surname, email_sys, email) values "
            "('ACME', 'BOB', 'Smith', 'SMTP1', 'bob@example.test')");
        // Closing the call charges one incident and the action costs (0 + 30), so the balances
        // become 9 and 970.
        Exec(
            "insert into qxslahed (slanumber, incidents, remincindt, slacost, remaincost) "
            "values (5, 10, 10, 1000, 1000)");
        Exec(
            "insert into qxcalls (callnumber, dateopen, stat, client_co, clper_co, typemajr, "
            "typeminr, probdesc, covintsla, covextsla) values (1000, {ts '2026-03-05 "
            "10::00::00'}, 'O', 'ACME', 'BOB', 'HARDWARE', 'PRINTER', 'Printer jams', 5, 0)");
        Exec(
            "insert into qxaction (callnumber, actnumber, act_co, act_cost) values "
            "(1000, 1, 'OPEN', 0)");
        Exec(
            "insert into qxaction (callnumber, actnumber, act_co, act_cost) values "
            "(1000, 2, 'VISIT', 30)");
    }
    void Exec(const QString& sql) { db_->ExecSQL(sql); }
    QVariant One(const QString& sql) { return SelectValue(*db_, sql); }
    // With the default condition, every row of the table is counted.
    int Count(const QString& table, const QString& where = "1 = 1") {
        return One(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }
    // A close request that passes every check. The cases below change one field of it to provoke
    // each refusal.
    static TCloseCallRequest Request() {
        TCloseCallRequest r;
        r.CallNumber = 1000;
        r.UserCode = "ADMIN";
        r.Resolution = "Replaced the roller";
        r.DateClose = kClosed;
        return r;
    }
    // Asserts that a refused or undone close wrote nothing: the call is still open with no close
    // date and its two actions, the SLA is uncharged, none of the four output tables has rows, and
    // no transaction is left open.
    void ExpectStillOpen() {
        EXPECT_EQ(One("select stat from qxcalls where callnumber = 1000").toString(), "O");
        EXPECT_TRUE(One("select dateclose from qxcalls where callnumber = 1000").isNull());
        EXPECT_EQ(Count("qxaction", "callnumber = 1000"), 2);
        EXPECT_EQ(One("select remincindt from qxslahed where slanumber = 5").toInt(), 10);
        EXPECT_EQ(Count("qxoutmes") + Count("qxstdprb") + Count("qxrslhed") + Count("qxprlink"), 0);
        EXPECT_FALSE(db_->InTransaction());
    }
    // The Columns pairs are stored in the same-named qxcalls columns, as the opening test reads
    // them back.
    static TNewCall NewCall() {
        TNewCall call;
        call.CallNumber = 2000;
        call.DateOpen = QDateTime(QDate(2026, 12, 31), QTime(23, 59));
        call.OpenedBy = "MAILER";
        call.ActionComment = "Call opened automatically";
        call.Columns = {{"client_co", "ACME"}, {"probdesc", "No paper"}, {"omethod", "Email"}};
        return call;
    }

    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
};

TEST_P(CallRules, CloseWritesWhatTheRequestAsksFor) {
    struct Case {
        const char* name;
        bool mail;
        bool knowledgeBase;
        const char* comment;
    } cases[] = {
        {"from the dialog", true, true, "Call Closed"},
        {"unattended", false, false, "Call Closed by Escalation Agent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarts from fresh data so the second case does not find call 1000 already closed.
        SetUp();
        TCloseCallRequest r = Request();
        r.ActionComment = c.comment;
        r.QueueClosureMail = c.mail;
        r.ClosureMailText = "Closed, thank you.";
        // The code " JAM " is stored trimmed as JAM. The problem row takes the call's major and
        // minor type.
        r.Problem = {c.knowledgeBase, false, " JAM ", "Paper jams"};
        // With its second field true, an empty code is accepted. A qxrslhed row is still written
        // and linked to JAM through qxprlink.
        r.KnownResolution = {c.knowledgeBase, true, "", "Fit a new roller"};
        CloseCall(*db_, r);

        EXPECT_EQ(One("select stat from qxcalls where callnumber = 1000").toString(), "C");
        EXPECT_EQ(One("select probresl from qxcalls where callnumber = 1000").toString(),
                  "Replaced the roller");
        // The request's close time carries 27 seconds, but the stored close date is cut to the
        // minute.
        EXPECT_EQ(One("select dateclose from qxcalls where callnumber = 1000").toDateTime(),
                  QDateTime(QDate(2026, 3, 6), QTime(14, 35)));
        // The close adds action 3 after the two existing ones, by the request's user, with the
        // request's comment.
        EXPECT_EQ(One("select act_coment from qxaction where callnumber = 1000 and actnumber = 3 "
                      "and act_co = 'CLOSE' and person_co = 'ADMIN'")
                      .toString(),
                  c.comment);
        EXPECT_EQ(One("select remincindt from qxslahed where slanumber = 5").toInt(), 9);
        EXPECT_DOUBLE_EQ(One("select remaincost from qxslahed where slanumber = 5").toDouble(),
                         970);
        EXPECT_EQ(Count("qxoutmes",
                        "clicon = 'BOB' and outmess = 'Closed, thank you.' and "
                        "esubject = 'Call Closure Notification'"),
                  c.mail ? 1 : 0);
        EXPECT_EQ(Count("qxstdprb",
                        "code = 'JAM' and probdesc = 'Paper jams' and majcode = "
                        "'HARDWARE' and mincode = 'PRINTER'"),
                  c.knowledgeBase ? 1 : 0);
        EXPECT_EQ(Count("qxrslhed", "resldesc = 'Fit a new roller'"), c.knowledgeBase ? 1 : 0);
        EXPECT_EQ(Count("qxprlink", "pcode = 'JAM' and rcode in (select code from qxrslhed)"),
                  c.knowledgeBase ? 1 : 0);
        // The close opens and ends its own transaction when the caller has none.
        EXPECT_FALSE(db_->InTransaction());
    }
}

// Each refusal throws ECloseCall, naming the message and the part of the request at fault, and
// must leave the data exactly as it was.
TEST_P(CallRules, RefusedClosesWriteNothing) {
    using P = ECloseCall::TPart;
    struct Case {
        const char* name;
        std::function<void(TCloseCallRequest&)> change;
        const char* message;
        P part;
    } cases[] = {
        {"no date", [](TCloseCallRequest& r) { r.DateClose = QDateTime(); },
         "Call Resolution Date cannot be left blank", P::DateClose},
        {"zero date",
         [](TCloseCallRequest& r) { r.DateClose = QDateTime(QDate(1899, 12, 30), QTime(0, 0)); },
         "Call Resolution Date cannot be left blank", P::DateClose},
        {"blank resolution", [](TCloseCallRequest& r) { r.Resolution = "  \n"; },
         "Call Resolution cannot be left blank", P::Resolution},
        {"no problem code",
         [](TCloseCallRequest& r) {
             r.Problem = {true, false, " ", "x"};
         },
         "Standard Problem Code cannot be left blank", P::ProblemCode},
        {"problem code in use",
         [](TCloseCallRequest& r) {
             // The trailing space is trimmed before the duplicate check, so "OLD " clashes with
             // the existing OLD.
             r.Problem = {true, false, "OLD ", "x"};
         },
         "Standard Problem Code already exists - please enter a unique code", P::ProblemCode},
        {"resolution code in use",
         [](TCloseCallRequest& r) {
             r.KnownResolution = {true, false, "OLD", "x"};
         },
         "Standard Resolution Code already exists - please enter a unique code", P::ResolutionCode},
        {"missing call", [](TCloseCallRequest& r) { r.CallNumber = 4242; },
         "Call 4242 does not exist", P::Call},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Existing OLD codes let the duplicate-code cases fail. They are deleted again before
        // ExpectStillOpen, which expects those tables to be empty.
        Exec("insert into qxstdprb (code, probdesc) values ('OLD', 'Older')");
        Exec("insert into qxrslhed (code, resldesc) values ('OLD', 'Older')");
        TCloseCallRequest r = Request();
        // Requesting the mail as well proves that a refused close queues no message either.
        r.QueueClosureMail = true;
        c.change(r);
        try {
            CloseCall(*db_, r);
            ADD_FAILURE() << "closed";
        } catch (const ECloseCall& e) {
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_EQ(e.Part(), c.part);
        }
        Exec("delete from qxstdprb");
        Exec("delete from qxrslhed");
        ExpectStillOpen();
    }

    // A closed call is not closed again, and charges nothing more.
    CloseCall(*db_, Request());
    try {
        CloseCall(*db_, Request());
        ADD_FAILURE() << "closed twice";
    } catch (const ECloseCall& e) {
        EXPECT_EQ(e.Message(), "Call 1000 is not open - it may already have been closed");
    }
    EXPECT_EQ(Count("qxaction", "act_co = 'CLOSE'"), 1);
    EXPECT_EQ(One("select remincindt from qxslahed where slanumber = 5").toInt(), 9);
}

TEST_P(CallRules, ACloseThatFailsHalfWayOrIsGivenUpWritesNothing) {
    TCloseCallRequest r = Request();
    r.QueueClosureMail = true;
    // Without the message table, the mail insert fails after the earlier writes of the close. The
    // ODBC error propagates, and all earlier writes are undone.
    Exec("drop table qxoutmes");
    EXPECT_THROW(CloseCall(*db_, r), EOdbcError);
    EXPECT_EQ(One("select stat from qxcalls where callnumber = 1000").toString(), "O");
    EXPECT_EQ(Count("qxaction", "callnumber = 1000"), 2);
    EXPECT_EQ(One("select remincindt from qxslahed where slanumber = 5").toInt(), 10);
    EXPECT_FALSE(db_->InTransaction());

    // Recreates the data area, which also restores the dropped table.
    SetUp();
    {
        // Inside a caller's transaction, CloseCall joins it instead of committing. Leaving the
        // block without a commit undoes the close.
        TTransaction caller(*db_);
        CloseCall(*db_, Request());
        EXPECT_TRUE(db_->InTransaction());
    }  // the caller gives up, and the close goes with it
    ExpectStillOpen();
}

// The opening fills stat O, the open time, the opener, and analy_1..3 as year, month and
// WeekNumber of the open time, plus the given columns. It adds a single OPEN action by and
// assigned to the opener.
TEST_P(CallRules, OpenWritesTheRowItsAnalysisAndItsOpeningAction) {
    OpenCall(*db_, NewCall());
    THstmt s(*db_);
    s.SetSQL(
        "select stat, dateopen, open_by, analy_1, analy_2, analy_3, client_co, probdesc, omethod "
        "from qxcalls where callnumber = 2000");
    s.Execute();
    ASSERT_TRUE(s.Fetch());
    EXPECT_EQ(s.Column(0).toString(), "O");
    EXPECT_EQ(s.Column(1).toDateTime(), QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
    EXPECT_EQ(s.Column(2).toString(), "MAILER");
    EXPECT_EQ(s.Column(3).toInt(), 2026);
    EXPECT_EQ(s.Column(4).toInt(), 12);
    EXPECT_EQ(s.Column(5).toInt(), WeekNumber(QDateTime(QDate(2026, 12, 31), QTime(23, 59))));
    EXPECT_EQ(s.Column(6).toString(), "ACME");
    EXPECT_EQ(s.Column(7).toString(), "No paper");
    EXPECT_EQ(s.Column(8).toString(), "Email");
    s.Close();
    EXPECT_EQ(Count("qxaction",
                    "callnumber = 2000 and actnumber = 1 and act_co = 'OPEN' and "
                    "person_co = 'MAILER' and assigned = 'MAILER' and act_coment = "
                    "'Call opened automatically'"),
              1);
    EXPECT_EQ(Count("qxaction", "callnumber = 2000"), 1);
    EXPECT_FALSE(db_->InTransaction());

    // A row written by the caller gets the fixed columns to store.
    TCallColumns given;
    TNewCall other = NewCall();
    other.CallNumber = 2001;
    // When given a callback, OpenCall hands it the fixed columns and leaves writing the qxcalls
    // row to the caller. It still adds the opening action itself.
    OpenCall(*db_, other, [&](const TCallColumns& fixed) {
        given = fixed;
        Exec(
            "insert into qxcalls (callnumber, dateopen, stat) values (2001, {ts '2026-03-05 "
            "10::00::00'}, 'O')");
    });
    // The fixed columns passed to the callback are exactly what OpenCallColumns derives from the
    // open time.
    EXPECT_EQ(given, OpenCallColumns(other.DateOpen));
    EXPECT_EQ(Count("qxaction", "callnumber = 2001 and act_co = 'OPEN'"), 1);
}

// The opening action is dated the call's open time as it is, seconds
// included; a moment given for it is taken to the minute.
TEST_P(CallRules, TheOpeningActionIsDatedTheCallsOpenTime) {
    // The open time carries 23 seconds. Without an action moment the action keeps them, while a
    // given moment of 2:26:40 is cut to 2:26.
    const QDateTime opened(QDate(2026, 12, 31), QTime(2, 25, 23));
    const struct {
        const char* name;
        QDateTime actionMoment;
        QDateTime dated;
    } cases[] = {
        {"open time", QDateTime(), opened},
        {"moment given", QDateTime(QDate(2026, 12, 31), QTime(2, 26, 40)),
         QDateTime(QDate(2026, 12, 31), QTime(2, 26))},
    };
    int number = 2000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TNewCall call = NewCall();
        call.CallNumber = number;
        call.DateOpen = opened;
        call.ActionMoment = c.actionMoment;
        OpenCall(*db_, call);
        const QString where = QStringLiteral("callnumber = %1 and act_co = 'OPEN'").arg(number);
        EXPECT_EQ(One("select act_date from qxaction where " + where).toDateTime(), c.dated);
        EXPECT_EQ(One("select completed from qxaction where " + where).toDateTime(), c.dated);
        // The call's own open time is never changed by the action moment.
        EXPECT_EQ(
            One(QStringLiteral("select dateopen from qxcalls where callnumber = %1").arg(number))
                .toDateTime(),
            opened);
        ++number;
    }
}

// Both failures raise an ODBC error and leave no trace of the new call. In the second case the
// qxcalls insert itself succeeds before the action insert fails, so the unchanged count shows it
// was rolled back.
TEST_P(CallRules, AnOpenThatFailsOrIsGivenUpWritesNothing) {
    struct Case {
        const char* name;
        std::function<void()> sabotage;
        int rowsAdded;  // by the sabotage
    } cases[] = {
        {"call number in use",
         [this] {
             Exec(
                 "insert into qxcalls (callnumber, dateopen, stat) values (2000, {ts '2026-03-05 "
                 "10::00::00'}, 'C')");
         },
         1},
        {"action table gone", [this] { Exec("drop table qxaction"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const int calls = Count("qxcalls");
        c.sabotage();
        EXPECT_THROW(OpenCall(*db_, NewCall()), EOdbcError);
        EXPECT_EQ(Count("qxcalls"), calls + c.rowsAdded);
        EXPECT_EQ(Count("qxcalls", "probdesc = 'No paper'"), 0);
        EXPECT_FALSE(db_->InTransaction());
    }

    SetUp();
    {
        // Without a commit by the caller, neither the call row nor its action survives the block.
        TTransaction caller(*db_);
        OpenCall(*db_, NewCall());
    }
    EXPECT_EQ(Count("qxcalls", "callnumber = 2000"), 0);
    EXPECT_EQ(Count("qxaction", "callnumber = 2000"), 0);
}

// Calls opened together carry exactly the rows OpenCall writes for them,
// whichever way their opening action is dated; a number already taken
// fails them all.
TEST_P(CallRules, CallsOpenedTogetherAreWhatOpeningThemOneByOneWrites) {
    // Each row becomes its values joined by '|', with callnumber blanked so rows of differently
    // numbered calls can be compared.
    auto rows = [&](const QString& table, int call) {
        THstmt s(*db_);
        s.SetSQL(QStringLiteral("select * from %1 where callnumber = %2").arg(table).arg(call));
        s.Execute();
        QStringList out;
        while (s.Fetch()) {
            QStringList values;
            for (int c = 0; c < s.ColumnCount(); ++c)
                values << (s.ColumnInfo(c).name.compare("callnumber", Qt::CaseInsensitive) == 0
                               ? QString()
                               : s.Column(c).toString());
            out << values.join('|');
        }
        return out;
    };
    const QDateTime opened(QDate(2026, 12, 31), QTime(2, 25, 23));
    QList<TNewCall> together;
    // One call uses no action moment and one uses a given moment. Each is opened singly as 2000
    // and 2001, then the same call renumbered to 2100 and 2101 is opened in the batch.
    for (const QDateTime& moment :
         {QDateTime(), QDateTime(QDate(2026, 12, 31), QTime(2, 26, 40))}) {
        TNewCall call = NewCall();
        call.DateOpen = opened;
        call.ActionMoment = moment;
        // together.size() is 0 for the first call and 1 for the second.
        call.CallNumber = 2000 + together.size();
        OpenCall(*db_, call);
        call.CallNumber += 100;
        together << call;
    }
    OpenNewCalls(*db_, together);
    EXPECT_FALSE(db_->InTransaction());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows("qxcalls", 2100 + i).size(), 1);
        EXPECT_EQ(rows("qxcalls", 2100 + i), rows("qxcalls", 2000 + i));
        EXPECT_EQ(rows("qxaction", 2100 + i), rows("qxaction", 2000 + i));
        EXPECT_EQ(rows("qxaction", 2100 + i).size(), 1);
    }

    const int calls = Count("qxcalls"), actions = Count("qxaction");
    // 2000 is already taken, so the whole batch fails and 2200 is not written either. Both table
    // counts stay unchanged.
    together[0].CallNumber = 2200;
    together[1].CallNumber = 2000;
    EXPECT_THROW(OpenNewCalls(*db_, together), EOdbcError);
    EXPECT_EQ(Count("qxcalls"), calls);
    EXPECT_EQ(Count("qxaction"), actions);
    EXPECT_FALSE(db_->InTransaction());
}

INSTANTIATE_TEST_SUITE_P(Backends, CallRules, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
