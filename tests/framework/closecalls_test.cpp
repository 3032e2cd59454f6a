// Closing many calls at once, on real data areas of each kind: the outcome
// is the one closing them one by one gives, a refused call or a failed write
// leaves everything as it was.
#include <gtest/gtest.h>

#include <QDateTime>

#include "framework/calls/callsclosing.h"
#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/dataarea.h"
#include "tests/support/seeds.h"

namespace {

// The single close moment every request carries, so the rows written by closing calls one by one
// and by closing them in a batch can be compared as text.
const QDateTime kClosed(QDate(2026, 4, 2), QTime(9, 30, 41));

// More calls than one statement lists, so the work is cut in slices.
constexpr int kCalls = 620;

// Two groups of the same calls: group A (numbers 1000 + i, SLAs 1 to 3) and
// group B (numbers 5000 + i, SLAs 11 to 13). Call i's SLAs and actions
// depend on i % 6: one SLA or two, the same one twice, none (null or 0),
// costed actions, none at all.
class ClosingManyCalls : public ::testing::TestWithParam<Backend> {
protected:
    // Seeds six SLA headers, each with 5000 incidents and a cost of 100000, then both groups of
    // calls, all in one transaction that is committed at the end. Every test therefore starts with
    // 2 * kCalls = 1240 open calls.
    void SetUp() override {
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
        TTransaction seeding(*db_);
        for (int sla : {1, 2, 3, 11, 12, 13})
            SeedRow(*db_, "qxslahed",
                    {{"slanumber", sla},
                     {"incidents", 5000},
                     {"remincindt", 5000},
                     {"slacost", 100000},
                     {"remaincost", 100000}});
        // Calls and actions are buffered in bulk inserts and written by Finish, and both Finish
        // calls come before the Commit.
        TBulkInsert calls(*db_, "qxcalls",
                          {"callnumber", "dateopen", "stat", "probdesc", "covintsla", "covextsla"});
        TBulkInsert actions(*db_, "qxaction", {"callnumber", "actnumber", "act_co", "act_cost"});
        for (int group : {0, 10}) {
            for (int i = 0; i < kCalls; ++i) {
                const int call = Call(group, i);
                // sla(0) gives a literal 0 whatever the group, while any other n is shifted by the
                // group. For example, group 10 with n = 2 gives SLA 12, and group 0 gives SLA 2.
                const auto sla = [group](int n) { return n == 0 ? QVariant(0) : group + n; };
                // A default QVariant stays null, so case 3 stores null in both SLA columns.
                QVariant internal, external;
                QVariantList costs;
                // For example, i = 7 gives 7 % 6 = 1, which is SLAs 2 and 3 in group A (12 and 13
                // in group B) with no actions.
                switch (i % 6) {
                    case 0:
                        internal = sla(1), external = sla(0), costs = {0, 30, 20};
                        break;
                    case 1:
                        internal = sla(2), external = sla(3);
                        break;
                    case 2:
                        internal = sla(1), external = sla(1), costs = {12.5};
                        break;
                    case 3:
                        costs = {QVariant(), 7};
                        break;
                    case 4:
                        internal = sla(0), external = sla(2), costs = {QVariant()};
                        break;
                    default:
                        internal = sla(3), external = sla(0), costs = {4, 4, 4, 4};
                        break;
                }
                calls.Add({call, QDateTime(QDate(2026, 3, 1), QTime(8, 0)), "O", "Slow disk",
                           internal, external});
                // Actions are numbered from 1 in cost order, and a null cost is written as a null
                // act_cost.
                for (int a = 0; a < costs.size(); ++a) actions.Add({call, a + 1, "NOTE", costs[a]});
            }
        }
        calls.Finish();
        actions.Finish();
        seeding.Commit();
    }
    // Call(0, 5) is 1005 and Call(10, 5) is 5005. Any group other than 0 maps to the 5000 range.
    static int Call(int group, int i) { return (group == 0 ? 1000 : 5000) + i; }
    // Every request differs only in its call number, so the rows written for group A and group B
    // should differ only where that number appears.
    static TCloseCallRequest Request(double call) {
        TCloseCallRequest r;
        r.CallNumber = call;
        r.UserCode = " ADMIN ";
        r.Resolution = "Closed with the project";
        r.DateClose = kClosed;
        r.ActionMoment = kClosed;
        r.ActionComment = "Call Closed by CM Project Closure";
        return r;
    }
    QVariant One(const QString& sql) { return SelectValue(*db_, sql); }
    // A call's row and history as text, with the group's numbers taken out.
    QString Written(int group, int i) {
        const int call = Call(group, i);
        QStringList out;
        THstmt c(*db_);
        c.SetSQL("select stat, probresl, dateclose from qxcalls where callnumber = ?");
        c.Param(0) = call;
        c.Execute();
        // Only stat is trimmed here. The resolution and close date are kept as read, so any
        // difference in them shows in the comparison.
        while (c.Fetch())
            out << c.Column(0).toString().trimmed() + "|" + c.Column(1).toString() + "|" +
                       c.Column(2).toDateTime().toString(Qt::ISODate);
        THstmt a(*db_);
        a.SetSQL(
            "select actnumber, act_co, person_co, assigned, act_coment, act_date, completed, "
            "act_cost from qxaction where callnumber = ? order by actnumber");
        a.Param(0) = call;
        a.Execute();
        while (a.Fetch()) {
            QStringList row;
            for (int col = 0; col < 8; ++col) {
                const QVariant v = a.Column(col);
                // Nulls become "null", timestamps become ISO text and everything else becomes
                // trimmed text. callnumber is not selected, which is how the group's numbers are
                // left out.
                row << (v.isNull()                           ? "null"
                        : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODate)
                                                             : v.toString().trimmed());
            }
            out << row.join('|');
        }
        return out.join('\n');
    }
    QString Sla(int sla) {
        return One(QStringLiteral("select remincindt from qxslahed where slanumber = %1").arg(sla))
                   .toString() +
               "|" +
               QString::number(
                   One(QStringLiteral("select remaincost from qxslahed where slanumber = %1")
                           .arg(sla))
                       .toDouble());
    }
    // Seeding writes only NOTE actions, so this is 0 until some call is closed.
    int CloseActions() {
        return One("select count(*) from qxaction where act_co = 'CLOSE'").toInt();
    }
    int OpenCalls() { return One("select count(*) from qxcalls where stat = 'O'").toInt(); }

    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
};

// Closes group A one call at a time inside one transaction and group B with one CloseCalls, then
// compares every call's rows and the SLAs the two groups charge.
TEST_P(ClosingManyCalls, WriteWhatClosingThemOneByOneWrites) {
    {
        TTransaction one(*db_);
        for (int i = 0; i < kCalls; ++i) CloseCall(*db_, Request(Call(0, i)));
        one.Commit();
    }
    QList<TCloseCallRequest> requests;
    for (int i = 0; i < kCalls; ++i) requests << Request(Call(10, i));
    CloseCalls(*db_, requests);
    // No transaction was open before the call, so CloseCalls must not leave one open after it.
    EXPECT_FALSE(db_->InTransaction());

    EXPECT_EQ(OpenCalls(), 0);
    // Each of the 1240 closed calls gains exactly one CLOSE action.
    EXPECT_EQ(CloseActions(), 2 * kCalls);
    for (int i = 0; i < kCalls; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(Written(10, i).toStdString(), Written(0, i).toStdString());
    }
    // Group B's SLAs 11 to 13 mirror group A's SLAs 1 to 3, so their remaining counts must match.
    // The EXPECT_NE shows that each SLA was actually charged.
    for (int sla : {1, 2, 3}) {
        SCOPED_TRACE(sla);
        EXPECT_EQ(Sla(sla + 10).toStdString(), Sla(sla).toStdString());
        EXPECT_NE(Sla(sla).toStdString(), "5000|100000");
    }
    // A second close of the same calls is refused and charges nothing more.
    const QString before = Sla(11);
    // The requests now name calls that are already closed, so the batch must be refused without
    // touching SLA 11 or adding actions.
    EXPECT_THROW(CloseCalls(*db_, requests), ECloseCall);
    EXPECT_EQ(Sla(11), before);
    EXPECT_EQ(CloseActions(), 2 * kCalls);
}

TEST_P(ClosingManyCalls, ARefusedCallRefusesAllAsClosingItAloneWould) {
    const struct {
        const char* what;
        std::function<void(TCloseCallRequest&)> spoil;
        std::function<void(THdbc&)> before;
    } cases[] = {
        {"a closed call", [](TCloseCallRequest&) {},
         [](THdbc& db) { db.ExecSQL("update qxcalls set stat = 'C' where callnumber = 5600"); }},
        {"a missing call", [](TCloseCallRequest& r) { r.CallNumber = 9999; }, [](THdbc&) {}},
        {"a blank resolution", [](TCloseCallRequest& r) { r.Resolution = "  "; }, [](THdbc&) {}},
        {"a blank close date", [](TCloseCallRequest& r) { r.DateClose = QDateTime(); },
         [](THdbc&) {}},
    };
    // Each case builds 620 group A requests and 100 group B requests, then the bad one as the
    // 721st, then one more good one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The refused request is the 721st, in the second slice: the first
        // slice is written by then and must be undone.
        QList<TCloseCallRequest> requests;
        for (int i = 0; i < kCalls; ++i) requests << Request(Call(0, i));
        for (int i = 0; i < 100; ++i) requests << Request(Call(10, i));
        // 5600 is Call(10, 600), a group B call that appears nowhere else in the list, which holds
        // only indices 0 to 99 and 101.
        TCloseCallRequest bad = Request(5600);
        c.spoil(bad);
        requests << bad << Request(Call(10, 101));
        c.before(*db_);
        const int open = OpenCalls();
        const QString sla = Sla(1);

        // The message from closing the bad request alone is the message the batch must give. The
        // ASSERT makes sure the lone close really failed and wrote nothing.
        QString alone;
        try {
            CloseCall(*db_, bad);
        } catch (const ECloseCall& e) {
            alone = e.Message();
        }
        ASSERT_FALSE(alone.isEmpty());
        try {
            CloseCalls(*db_, requests);
            ADD_FAILURE() << "not refused";
        } catch (const ECloseCall& e) {
            EXPECT_EQ(e.Message().toStdString(), alone.toStdString());
        }
        EXPECT_FALSE(db_->InTransaction());
        // None of the 720 good requests before the bad one may stay closed, charged or given a
        // CLOSE action.
        EXPECT_EQ(OpenCalls(), open);
        EXPECT_EQ(CloseActions(), 0);
        EXPECT_EQ(Sla(1), sla);
        // Reopens 5600 for the next case. Only the closed-call case changed it.
        db_->ExecSQL("update qxcalls set stat = 'O' where callnumber = 5600");
    }
}

// Call 1451 is Call(0, 451), the 452nd request. Since 451 % 6 = 1, it has no seeded actions. A
// trigger makes the insert of its action fail partway through the batch.
TEST_P(ClosingManyCalls, AFailedActionWriteUndoesTheWholeCloseWhichCanBeRepeated) {
    // On SQLite the trigger can raise directly; on Postgres it needs a plpgsql function behind it.
    const bool sqlite = area_->Kind() == "F";
    if (sqlite) {
        db_->ExecSQL(
            "create trigger failaction before insert on qxaction when new.callnumber = 1451 "
            "begin select raise(abort, 'forced failure'); end");
    } else {
        db_->ExecSQL(
            "create function failaction() returns trigger language plpgsql as $$ begin if "
            "new.callnumber = 1451 then raise exception 'forced failure'; end if; return new; "
            "end $$");
        db_->ExecSQL(
            "create trigger failaction before insert on qxaction for each row execute function "
            "failaction()");
    }
    QList<TCloseCallRequest> requests;
    for (int i = 0; i < kCalls; ++i) requests << Request(Call(0, i));
    const QString sla = Sla(1);
    // The forced failure comes out as the database error, not as a refused close.
    EXPECT_THROW(CloseCalls(*db_, requests), EOdbcError);
    EXPECT_FALSE(db_->InTransaction());
    // All 1240 calls are still open, so every call written before 1451 was undone.
    EXPECT_EQ(OpenCalls(), 2 * kCalls);
    EXPECT_EQ(CloseActions(), 0);
    EXPECT_EQ(Sla(1), sla);

    // Postgres names the table in drop trigger; SQLite does not.
    db_->ExecSQL(QStringLiteral("drop trigger failaction") + (sqlite ? "" : " on qxaction"));
    // The same requests now succeed: 620 calls close and 620 stay open. Call 1451's CLOSE action
    // is its first action, numbered 1.
    CloseCalls(*db_, requests);
    EXPECT_EQ(OpenCalls(), kCalls);
    EXPECT_EQ(CloseActions(), kCalls);
    EXPECT_EQ(One("select count(*) from qxaction where callnumber = 1451 and act_co = 'CLOSE' "
                  "and actnumber = 1")
                  .toInt(),
              1);
}

// Inside a caller's transaction, CloseCalls leaves that transaction open, and the caller's
// rollback undoes both closes.
TEST_P(ClosingManyCalls, InsideTheCallersTransactionTheCallerDecides) {
    TTransaction caller(*db_);
    CloseCalls(*db_, {Request(1000), Request(1001)});
    EXPECT_TRUE(db_->InTransaction());
    caller.Rollback();
    EXPECT_EQ(OpenCalls(), 2 * kCalls);
    EXPECT_EQ(CloseActions(), 0);
}

// Runs every test once per backend, named by NameOf.
INSTANTIATE_TEST_SUITE_P(Backends, ClosingManyCalls,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
