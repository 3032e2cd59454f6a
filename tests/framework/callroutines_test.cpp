/*
 * Exercises the call routines for adding numbered actions, queueing outgoing messages, charging
 * and refunding SLA balances, and rechecking which SLAs still cover a call, on each database
 * backend. Each test gets a fresh data area and connection from the fixture, with one open
 * HARDWARE/PRINTER call 1000 and no SLA. The routines are called directly with that connection,
 * and their effects are read back with single-value queries. The suite runs once per backend
 * listed in the instantiation at the end.
 */
#include "framework/calls/callroutines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "framework/sql/sqldialect.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/dataarea.h"

namespace {

// Parameterised on the backend, so every test body runs unchanged against each database kind.
class CallRoutines : public ::testing::TestWithParam<Backend> {
protected:
    // The data area must exist before Connect. Call 1000 is the baseline row that most tests act
    // on, with 0 in both SLA columns.
    void SetUp() override {
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
        Exec(
            "insert into qxcalls (callnumber, dateopen, stat, typemajr, typeminr, covintsla, "
            "covextsla) "
            "values (1000, {ts '2026-03-05 10::00::00'}, 'O', 'HARDWARE', 'PRINTER', 0, 0)");
    }
    void Exec(const QString& sql) { db_->ExecSQL(sql); }
    // Returns the first column of the first row of the query, through SelectValue on the fixture's
    // connection.
    QVariant One(const QString& sql) { return SelectValue(*db_, sql); }
    // Declared before db_, so the connection is destroyed before the data area it was opened on.
    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
};

// Action numbers restart at 1 for each call number. A comment is kept to its first 80 characters.
TEST_P(CallRoutines, ActionsAreNumberedPerCallAndCommentsCut) {
    AddCallAction("OPEN", "ADMIN", "ADMIN", 1000, "Call Opened", *db_);
    // The text is 100 'c' followed by a quote and a percent sign. Expecting exactly 80 'c' back
    // shows that the cut falls inside the run of c's, and that these characters pass through
    // without breaking the insert.
    AddCallAction("NOTE", "ADMIN", "JOE", 1000, QString(100, 'c') + "it's: 100%", *db_);
    EXPECT_EQ(One("select count(*) from qxaction where callnumber = 1000").toInt(), 2);
    EXPECT_EQ(
        One("select act_co from qxaction where callnumber = 1000 and actnumber = 1").toString(),
        "OPEN");
    // The third argument, not the second, is what lands in the assigned column.
    EXPECT_EQ(One("select assigned from qxaction where actnumber = 2").toString(), "JOE");
    EXPECT_EQ(One("select act_coment from qxaction where actnumber = 2").toString(),
              QString(80, 'c'));
    // Both actions are written already completed, with completed equal to act_date, and neither
    // date is null.
    EXPECT_EQ(
        One("select count(*) from qxaction where act_date = completed and act_date is not null")
            .toInt(),
        2);
    // No qxcalls row exists for 1001, yet its first action still gets number 1, so numbering
    // depends only on existing actions of that call number.
    AddCallAction("OPEN", "ADMIN", "ADMIN", 1001, "Other call", *db_);
    EXPECT_EQ(One("select actnumber from qxaction where callnumber = 1001").toInt(), 1);
}

// Three writers each add 25 actions to the same call and queue 25 messages. A distinct count of 75
// together with a maximum of 75 means action numbers ran 1..75 with no gap and no repeat. Message
// numbers must also be unique across all writers.
TEST_P(CallRoutines, TwoWritersNeverShareAnActionOrMessageNumber) {
    constexpr int kEach = 25;
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w) {
        // w is captured by value because the loop variable changes while the threads run. The
        // area, the failure counter and kEach are shared by reference.
        workers.emplace_back([&, w] {
            try {
                // Each thread opens its own connection, so no connection handle is used from two
                // threads.
                auto db = area_->Connect();
                for (int i = 0; i < kEach; ++i) {
                    AddCallAction("NOTE", "ADMIN", "ADMIN", 1000,
                                  QStringLiteral("w%1 %2").arg(w).arg(i), *db);
                    // Method P is queued even without a user or contact address, as the message
                    // test's table also shows.
                    QueueOutgoingMessage("", "", "s", "t", "P", *db);
                }
            } catch (const std::exception& e) {
                ++failures;
                ADD_FAILURE() << e.what();
            }
        });
    }
    // All writers are joined before the checks read the tables.
    for (auto& t : workers) t.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(One("select count(distinct actnumber) from qxaction where callnumber = 1000").toInt(),
              3 * kEach);
    EXPECT_EQ(One("select max(actnumber) from qxaction where callnumber = 1000").toInt(),
              3 * kEach);
    EXPECT_EQ(One("select count(distinct msgnum) from qxoutmes").toInt(), 3 * kEach);
}

// Each row gives user, contact, method, and the expected result. A non-zero return is the new
// message number, and zero means nothing was queued. E needs an address, with the user's address
// preferred over the contact's. P queues with no address. X is refused.
TEST_P(CallRoutines, MessagesAreQueuedByMethodAndAddress) {
    Exec(
        "insert into qxusers (code, password, email_sys, email) values ('MAILER', 'x', 'SMTP1', "
        "'mailer@example.test')");
    // This user has no mail system or address, so method E cannot be queued for it.
    Exec("insert into qxusers (code, password) values ('NOMAIL', 'x')");
    Exec("insert into qxclient (code, clname) values ('ACME', 'Acme')");
    Exec(
        "insert into qxclicon (cl_code, clpercode, email_sys, email) values ('ACME', 'BOB', "
        "'SMTP2', 'bob@example.test')");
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
        // Labels any failure inside the loop with the case's user, contact and method.
        SCOPED_TRACE(std::string(c.user) + "/" + c.contact + "/" + c.method);
        // The subject is 60 characters, and the check further down expects only its first 40 to be
        // stored.
        const double n =
            QueueOutgoingMessage(c.user, c.contact, QString(60, 's'), "text", c.method, *db_);
        EXPECT_EQ(n != 0, c.queued);
        if (!c.queued) continue;
        THstmt s(*db_);
        s.SetSQL(
            "select email_sys, email_adr, esubject, method, datesent, datequeued from qxoutmes "
            "where msgnum = :n");
        // The number comes back as a double and is bound as an integer so the lookup matches
        // msgnum.
        s.ParamByName("n") = static_cast<qint64>(n);
        s.Execute();
        ASSERT_TRUE(s.Fetch());
        EXPECT_EQ(s.Column(0).toString(), c.system);
        EXPECT_EQ(s.Column(1).toString(), c.address);
        EXPECT_EQ(s.Column(2).toString(), QString(40, 's'));
        EXPECT_EQ(s.Column(3).toString(), c.method);
        // A queued message has no send date yet, but its queue time is always set.
        EXPECT_TRUE(s.Column(4).isNull());
        EXPECT_TRUE(s.Column(5).toDateTime().isValid());
    }
}

// ADD charges the call's SLA one incident plus the sum of its action costs. With costs 30 + 20,
// the balances go from 10 incidents and 1000 cost to 9 and 950. The incidents total is left alone.
// REMOVE gives the same amounts back.
TEST_P(CallRoutines, SlaBalancesAreChargedAndGivenBack) {
    Exec(
        "insert into qxslahed (slanumber, incidents, remincindt, slacost, remaincost) values (5, "
        "10, 10, 1000, 1000)");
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
    // Call 1002 has no SLA in either column and no actions, so ADD on it must leave SLA 5
    // untouched.
    Exec(
        "insert into qxcalls (callnumber, dateopen, stat, covintsla, covextsla) values (1002, {ts "
        "'2026-03-05 10::00::00'}, 'O', 0, 0)");
    UpdateSlaBalance("ADD", *db_, 1002, 0);  // no SLA, no cost: nothing changes
    EXPECT_EQ(One("select remincindt from qxslahed where slanumber = 5").toInt(), 10);
}

// SLA 5 lists the call's type through qxsladpt. SLA 6 has no coverage lines and neither covers-all
// flag set, so only 6 is dropped at first and its column is reset to 0. Recheck returns one notice
// per SLA it drops.
TEST_P(CallRoutines, RecheckDropsOnlyTheSlasThatNoLongerCover) {
    // Call 1000 under 5 (covers printers, in its grace period) and 6 (covers
    // nothing of this call); call 1001 under 7 (covers every call type but
    // has no incident left).
    Exec(
        "insert into qxslahed (slanumber, datefrom, dateto, gracedays, incidents, remincindt, "
        "graceincdt, slacost, "
        "remaincost, gracecost, cvallpt, cvallres) values (5, {ts '2026-01-01 00::00::00'}, {ts "
        "'2026-03-01 00::00::00'}, "
        "10, 0, 0, 0, 0, 0, 0, 'F', 'F')");
    Exec(
        "insert into qxsladpt (slanumber, slalineno, majcode, mincode) values (5, 1, 'HARDWARE', "
        "'PRINTER')");
    Exec(
        "insert into qxslahed (slanumber, datefrom, dateto, gracedays, incidents, remincindt, "
        "graceincdt, slacost, "
        "remaincost, gracecost, cvallpt, cvallres) values (6, {ts '2026-01-01 00::00::00'}, {ts "
        "'2026-12-31 00::00::00'}, "
        "0, 0, 0, 0, 0, 0, 0, 'F', 'F')");
    Exec("update qxcalls set covintsla = 5, covextsla = 6 where callnumber = 1000");
    // RecheckCallSlas reads the call from an open dataset positioned on its row, not from the call
    // number.
    TOEDataSet call(db_.get());
    call.SetSQL("select * from qxcalls where callnumber = 1000");
    call.Open();
    // The dialect is picked to match the backend of the data area.
    QStringList notices = RecheckCallSlas(call, *db_, TSqlDialect::ForKind(area_->Kind()));
    EXPECT_EQ(One("select covintsla from qxcalls where callnumber = 1000").toInt(), 5);
    EXPECT_EQ(One("select covextsla from qxcalls where callnumber = 1000").toInt(), 0);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first().startsWith(
        "The changes made to this call make flagged external SLA number 6"));

    // Past its grace period the internal SLA goes too.
    Exec("update qxslahed set gracedays = 2 where slanumber = 5");
    notices = RecheckCallSlas(call, *db_, TSqlDialect::ForKind(area_->Kind()));
    EXPECT_EQ(One("select covintsla from qxcalls where callnumber = 1000").toInt(), 0);
    // SLA 6 was already cleared by the first recheck, so this time only SLA 5 yields a notice.
    EXPECT_EQ(notices.size(), 1);

    // SLA 7 covers every type and resource but has 10 incidents with 0 remaining and no grace, so
    // coverage alone does not keep it.
    Exec(
        "insert into qxslahed (slanumber, datefrom, dateto, gracedays, incidents, remincindt, "
        "graceincdt, slacost, "
        "remaincost, gracecost, cvallpt, cvallres) values (7, {ts '2026-01-01 00::00::00'}, {ts "
        "'2026-12-31 00::00::00'}, "
        "0, 10, 0, 0, 0, 0, 0, 'T', 'T')");
    Exec(
        "insert into qxcalls (callnumber, dateopen, stat, typemajr, typeminr, covintsla, "
        "covextsla) "
        "values (1001, {ts '2026-03-05 10::00::00'}, 'O', 'HARDWARE', 'PRINTER', 7, 0)");
    TOEDataSet second(db_.get());
    second.SetSQL("select * from qxcalls where callnumber = 1001");
    second.Open();
    notices = RecheckCallSlas(second, *db_, TSqlDialect::ForKind(area_->Kind()));
    EXPECT_EQ(One("select covintsla from qxcalls where callnumber = 1001").toInt(), 0);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first().startsWith(
        "The changes made to this call make flagged internal SLA number 7 "))
        << notices.first().toStdString();
    // Dropping an SLA only clears the call's column and never refunds or charges the SLA.
    EXPECT_EQ(One("select remincindt from qxslahed where slanumber = 7").toInt(), 0)
        << "balances are not moved";
}

// Which SLAs still cover a call: the balances left (with their grace) and
// the call types and resources covered. Each case is a call of its own under
// an SLA of its own, as its internal or, every other case, external SLA.
TEST_P(CallRoutines, RecheckKeepsAnSlaWithBalanceLeftThatCoversTheCall) {
    // All totals are zero. The table shows that a zero total (incidents or slacost) places no
    // limit on that balance.
    const char* unlimited = "0, 0, 0, 0, 0, 0";
    // Reading the rows together, an SLA is kept only if every non-zero limit still has remaining
    // plus grace above zero, for example -1 + 2 = 1 kept and -2 + 2 = 0 dropped. A null remaining
    // incident count with null grace fails, while a null remaining cost with grace 25 passes. The
    // SLA must also cover the call, either by all types or a listed type, or by all resources
    // (when the call has one) or a listed resource of the call.
    struct Case {
        const char* what;
        // incidents, remincindt, graceincdt, slacost, remaincost, gracecost
        const char* balances;
        const char* covers;     // cvallpt, cvallres
        const char* typeMinor;  // a covered HARDWARE type, or none
        const char* slaRes;     // a covered resource, or none
        const char* callRes;    // a resource of the call, or none
        bool kept;
    } cases[] = {
        {"unlimited", unlimited, "'T', 'F'", nullptr, nullptr, nullptr, true},
        {"incidents left", "10, 1, 0, 0, 0, 0", "'T', 'F'", nullptr, nullptr, nullptr, true},
        {"incidents used up", "10, 0, 0, 0, 0, 0", "'T', 'F'", nullptr, nullptr, nullptr, false},
        {"incidents overdrawn within grace", "10, -1, 2, 0, 0, 0", "'T', 'F'", nullptr, nullptr,
         nullptr, true},
        {"incidents overdrawn past grace", "10, -2, 2, 0, 0, 0", "'T', 'F'", nullptr, nullptr,
         nullptr, false},
        {"no incident balance kept", "10, null, null, 0, 0, 0", "'T', 'F'", nullptr, nullptr,
         nullptr, false},
        {"cost left", "0, 0, 0, 1000, 0.5, 0", "'T', 'F'", nullptr, nullptr, nullptr, true},
        {"cost used up", "0, 0, 0, 1000, 0, 0", "'T', 'F'", nullptr, nullptr, nullptr, false},
        {"cost overdrawn within grace", "0, 0, 0, 1000, -40, 50", "'T', 'F'", nullptr, nullptr,
         nullptr, true},
        {"cost overdrawn past grace", "0, 0, 0, 1000, -50, 50", "'T', 'F'", nullptr, nullptr,
         nullptr, false},
        {"no cost balance set, grace cost", "0, 0, 0, 1000, null, 25", "'T', 'F'", nullptr, nullptr,
         nullptr, true},
        {"incidents left, cost used up", "10, 5, 0, 1000, 0, 0", "'T', 'F'", nullptr, nullptr,
         nullptr, false},
        {"the call's type listed", unlimited, "'F', 'F'", "PRINTER", nullptr, nullptr, true},
        {"another type listed", unlimited, "'F', 'F'", "SCANNER", nullptr, nullptr, false},
        {"all resources, the call has one", unlimited, "'F', 'T'", nullptr, nullptr, "PC01", true},
        {"all resources, the call has none", unlimited, "'F', 'T'", nullptr, nullptr, nullptr,
         false},
        {"the call's resource listed", unlimited, "'F', 'F'", nullptr, "PC01", "PC01", true},
        {"another resource listed", unlimited, "'F', 'F'", nullptr, "PC02", "PC01", false},
        {"a resource listed, the call has none", unlimited, "'F', 'F'", nullptr, "PC01", nullptr,
         false},
        {"covered, but no balance left", "10, 0, 0, 0, 0, 0", "'F', 'F'", "PRINTER", "PC01", "PC01",
         false},
    };
    const TSqlDialect& dialect = TSqlDialect::ForKind(area_->Kind());
    int i = 0;
    for (const Case& c : cases) {
        // Each case gets its own SLA and call number so cases cannot affect each other. Odd
        // indices place the SLA in the external column.
        const int sla = 100 + i, number = 2000 + i;
        const bool external = i++ % 2 == 1;
        Exec(QStringLiteral(
                 "insert into qxslahed (slanumber, datefrom, dateto, gracedays, incidents, "
                 "remincindt, "
                 "graceincdt, slacost, remaincost, gracecost, cvallpt, cvallres) values (%1, "
                 "{ts '2026-01-01 00::00::00'}, {ts '2026-12-31 00::00::00'}, 0, %2, %3)")
                 .arg(sla)
                 .arg(QLatin1String(c.balances), QLatin1String(c.covers)));
        if (c.typeMinor)
            Exec(QStringLiteral(
                     "insert into qxsladpt (slanumber, slalineno, majcode, mincode) values (%1, 1, "
                     "'HARDWARE', '%2')")
                     .arg(sla)
                     .arg(QLatin1String(c.typeMinor)));
        if (c.slaRes)
            Exec(QStringLiteral(
                     "insert into qxsladrs (slanumber, slalineno, rescode) values (%1, 1, '%2')")
                     .arg(sla)
                     .arg(QLatin1String(c.slaRes)));
        Exec(QStringLiteral(
                 "insert into qxcalls (callnumber, dateopen, stat, typemajr, typeminr, covintsla, "
                 "covextsla) values (%1, {ts '2026-03-05 10::00::00'}, 'O', 'HARDWARE', 'PRINTER', "
                 "%2, %3)")
                 .arg(number)
                 .arg(external ? 0 : sla)
                 .arg(external ? sla : 0));
        if (c.callRes)
            Exec(QStringLiteral("insert into qxcalres (callnumber, res_code) values (%1, '%2')")
                     .arg(number)
                     .arg(QLatin1String(c.callRes)));
        TOEDataSet call(db_.get());
        call.SetSQL(QStringLiteral("select * from qxcalls where callnumber = %1").arg(number));
        call.Open();
        // The notices are not checked here. Only whether the SLA's column kept its number matters.
        RecheckCallSlas(call, *db_, dialect);
        const QString column = external ? "covextsla" : "covintsla";
        EXPECT_EQ(One(QStringLiteral("select %1 from qxcalls where callnumber = %2")
                          .arg(column)
                          .arg(number))
                      .toInt(),
                  c.kept ? sla : 0)
            << c.what << (external ? " (external)" : " (internal)");
    }
}

// Suffixes each test name with the backend name taken from NameOf.
INSTANTIATE_TEST_SUITE_P(Backends, CallRoutines,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
