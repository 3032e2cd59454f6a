#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "framework/callroutines.h"
#include "framework/sqldialect.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/support/dataarea.h"

namespace {

class CallRoutines : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
        Exec("insert into qxcalls (callnumber, dateopen, stat, typemajr, typeminr, covintsla, covextsla) "
             "values (1000, {ts '2026-03-05 10::00::00'}, 'O', 'HARDWARE', 'PRINTER', 0, 0)");
    }
    void Exec(const QString& sql) { db_->ExecSQL(sql); }
    QVariant One(const QString& sql) { return SelectValue(*db_, sql); }
    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
};

TEST_P(CallRoutines, ActionsAreNumberedPerCallAndCommentsCut) {
    AddCallAction("OPEN", "ADMIN", "ADMIN", 1000, "Call Opened", *db_);
    AddCallAction("NOTE", "ADMIN", "JOE", 1000, QString(100, 'c') + "it's: 100%", *db_);
    EXPECT_EQ(One("select count(*) from qxaction where callnumber = 1000").toInt(), 2);
    EXPECT_EQ(One("select act_co from qxaction where callnumber = 1000 and actnumber = 1").toString(), "OPEN");
    EXPECT_EQ(One("select assigned from qxaction where actnumber = 2").toString(), "JOE");
    EXPECT_EQ(One("select act_coment from qxaction where actnumber = 2").toString(), QString(80, 'c'));
    EXPECT_EQ(One("select count(*) from qxaction where act_date = completed and act_date is not null").toInt(), 2);
    AddCallAction("OPEN", "ADMIN", "ADMIN", 1001, "Other call", *db_);
    EXPECT_EQ(One("select actnumber from qxaction where callnumber = 1001").toInt(), 1);
}

TEST_P(CallRoutines, TwoWritersNeverShareAnActionOrMessageNumber) {
    constexpr int kEach = 25;
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w) {
        workers.emplace_back([&, w] {
            try {
                auto db = area_->Connect();
                for (int i = 0; i < kEach; ++i) {
                    AddCallAction("NOTE", "ADMIN", "ADMIN", 1000, QStringLiteral("w%1 %2").arg(w).arg(i), *db);
                    QueueOutgoingMessage("", "", "s", "t", "P", *db);
                }
            } catch (const std::exception& e) {
                ++failures;
                ADD_FAILURE() << e.what();
            }
        });
    }
    for (auto& t : workers) t.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(One("select count(distinct actnumber) from qxaction where callnumber = 1000").toInt(), 3 * kEach);
    EXPECT_EQ(One("select max(actnumber) from qxaction where callnumber = 1000").toInt(), 3 * kEach);
    EXPECT_EQ(One("select count(distinct msgnum) from qxoutmes").toInt(), 3 * kEach);
}

TEST_P(CallRoutines, MessagesAreQueuedByMethodAndAddress) {
    Exec("insert into qxusers (code, password, email_sys, email) values ('MAILER', 'x', 'SMTP1', 'mailer@example.test')");
    Exec("insert into qxusers (code, password) values ('NOMAIL', 'x')");
    Exec("insert into qxclient (code, clname) values ('ACME', 'Acme')");
    Exec("insert into qxclicon (cl_code, clpercode, email_sys, email) values ('ACME', 'BOB', 'SMTP2', 'bob@example.test')");
    struct Case {
        const char* user;
        const char* contact;
        const char* method;
        bool queued;
        const char* system;
        const char* address;
    } cases[] = {
        {"NOMAIL", "", "E", false, "", ""},
        {"MAILER", "", "E", true, "SMTP1", "mailer@example.test"},
        {"", "BOB", "E", true, "SMTP2", "bob@example.test"},
        {"MAILER", "BOB", "E", true, "SMTP1", "mailer@example.test"},  // the user wins
        {"NOMAIL", "", "P", true, "", ""},
        {"MAILER", "", "X", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.contact + "/" + c.method);
        const double n = QueueOutgoingMessage(c.user, c.contact, QString(60, 's'), "text", c.method, *db_);
        EXPECT_EQ(n != 0, c.queued);
        if (!c.queued) continue;
        THstmt s(*db_);
        s.SetSQL("select email_sys, email_adr, esubject, method, datesent, datequeued from qxoutmes where msgnum = :n");
        s.ParamByName("n") = static_cast<qint64>(n);
        s.Execute();
        ASSERT_TRUE(s.Fetch());
        EXPECT_EQ(s.Column(0).toString(), c.system);
        EXPECT_EQ(s.Column(1).toString(), c.address);
        EXPECT_EQ(s.Column(2).toString(), QString(40, 's'));
        EXPECT_EQ(s.Column(3).toString(), c.method);
        EXPECT_TRUE(s.Column(4).isNull());
        EXPECT_TRUE(s.Column(5).toDateTime().isValid());
    }
}

TEST_P(CallRoutines, SlaBalancesAreChargedAndGivenBack) {
    Exec("insert into qxslahed (slanumber, incidents, remincindt, slacost, remaincost) values (5, 10, 10, 1000, 1000)");
    Exec("update qxcalls set covintsla = 5 where callnumber = 1000");
    Exec("insert into qxaction (callnumber, actnumber, act_cost) values (1000, 1, 30)");
    Exec("insert into qxaction (callnumber, actnumber, act_cost) values (1000, 2, 20)");
    UpdateSlaBalance("ADD", *db_, 1000, 0);
    EXPECT_EQ(One("select remincindt from qxslahed where slanumber = 5").toInt(), 9);
    EXPECT_DOUBLE_EQ(One("select remaincost from qxslahed where slanumber = 5").toDouble(), 950);
    EXPECT_EQ(One("select incidents from qxslahed where slanumber = 5").toInt(), 10);
    UpdateSlaBalance("REMOVE", *db_, 1000, 5);
    EXPECT_EQ(One("select remincindt from qxslahed where slanumber = 5").toInt(), 10);
    EXPECT_DOUBLE_EQ(One("select remaincost from qxslahed where slanumber = 5").toDouble(), 1000);
    Exec("insert into qxcalls (callnumber, dateopen, stat, covintsla, covextsla) values (1002, {ts '2026-03-05 10::00::00'}, 'O', 0, 0)");
    UpdateSlaBalance("ADD", *db_, 1002, 0);  // no SLA, no cost: nothing changes
    EXPECT_EQ(One("select remincindt from qxslahed where slanumber = 5").toInt(), 10);
}

TEST_P(CallRoutines, RecheckDropsOnlyTheSlasThatNoLongerCover) {
    // 5: covers printers, in its grace period; 6: covers nothing of this call; 7: ran out.
    Exec("insert into qxslahed (slanumber, datefrom, dateto, gracedays, incidents, remincindt, graceincdt, slacost, "
         "remaincost, gracecost, cvallpt, cvallres) values (5, {ts '2026-01-01 00::00::00'}, {ts '2026-03-01 00::00::00'}, "
         "10, 0, 0, 0, 0, 0, 0, 'F', 'F')");
    Exec("insert into qxsladpt (slanumber, slalineno, majcode, mincode) values (5, 1, 'HARDWARE', 'PRINTER')");
    Exec("insert into qxslahed (slanumber, datefrom, dateto, gracedays, incidents, remincindt, graceincdt, slacost, "
         "remaincost, gracecost, cvallpt, cvallres) values (6, {ts '2026-01-01 00::00::00'}, {ts '2026-12-31 00::00::00'}, "
         "0, 0, 0, 0, 0, 0, 0, 'F', 'F')");
    Exec("update qxcalls set covintsla = 5, covextsla = 6 where callnumber = 1000");
    TOEDataSet call(db_.get());
    call.SetSQL("select * from qxcalls where callnumber = 1000");
    call.Open();
    ui::ScriptedAnswerer answers;
    RecheckCallSlas(call, *db_, TSqlDialect::ForKind(area_->Kind()), true);
    EXPECT_EQ(One("select covintsla from qxcalls where callnumber = 1000").toInt(), 5);
    EXPECT_EQ(One("select covextsla from qxcalls where callnumber = 1000").toInt(), 0);
    ASSERT_EQ(answers.Count(), 1);
    EXPECT_TRUE(answers.Texts().first().startsWith("The changes made to this call make flagged external SLA number 6"));

    // Past its grace period the internal SLA goes too.
    Exec("update qxslahed set gracedays = 2 where slanumber = 5");
    RecheckCallSlas(call, *db_, TSqlDialect::ForKind(area_->Kind()), false);
    EXPECT_EQ(One("select covintsla from qxcalls where callnumber = 1000").toInt(), 0);
    EXPECT_EQ(answers.Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, CallRoutines, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
