// The SLA bookkeeping behind the SLA window and the call window's SLA page:
// which SLAs cover a call, flagging one to a call with its balances, the
// total of an SLA's lines and duplicating an SLA, on real databases of each
// kind.
#include "client/sla/slarules.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "client/calls/callslas.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/dataarea.h"
#include "tests/support/seeds.h"

// Lets gtest print QString values as text, so a failed EXPECT_EQ on QStringList rows shows the row
// strings rather than raw bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// Call 100's open moment, bound in SetUp; its 10:30 time is what lets an SLA starting at midnight
// of the same day cover the call.
const QDateTime kOpened(QDate(2004, 3, 5), QTime(10, 30));

// Each TEST_P runs once per backend listed in INSTANTIATE_TEST_SUITE_P at the end, and each test
// gets its own area_ and connection.
class SlaRules : public ::testing::TestWithParam<Backend> {
protected:
    // Every test starts from call 100 with both SLA flags at 0, so no SLA is applied yet, and with
    // resource PC01 linked through qxcalres, which resource lines and cover-all-resources SLAs are
    // matched against.
    void SetUp() override {
        db_ = area_.Connect();
        // Call 100, opened 2004-03-05 for ACME, hardware/printer, with PC01.
        ExecWith(*db_,
                 "insert into qxcalls (callnumber, dateopen, stat, client_co, typemajr, "
                 "typeminr, covintsla, covextsla) values (100, :opened, 'O', 'ACME', "
                 "'HARDWARE', 'PRINTER', 0, 0)",
                 {{"opened", kOpened}});
        Exec("insert into qxcalres (callnumber, res_code) values (100, 'PC01')");
    }
    // The dialect matching the area's backend, for functions that build SQL differing between
    // kinds.
    const TSqlDialect& Dialect() { return TSqlDialect::ForKind(area_.Kind()); }
    void Exec(const QString& sql) { db_->ExecSQL(sql); }
    QVariant One(const QString& sql) { return SelectValue(*db_, sql); }
    // An SLA of ACME from 2004-01-01 to the given end, no limits, default hours 1/2/3.
    void Sla(int number, const QVariantMap& more = {}) {
        // Keys in more replace these defaults or add columns such as gracedays or remincindt; the
        // 1/2/3 hours are what Rows shows when lines carry no hours of their own.
        QVariantMap c{{"slatype", "C"},
                      {"client", "ACME"},
                      {"datefrom", QDate(2004, 1, 1).startOfDay()},
                      {"dateto", QDate(2004, 12, 31).startOfDay()},
                      {"incidents", 0},
                      {"slacost", 0},
                      {"cvallpt", "F"},
                      {"cvallres", "F"},
                      {"defreshrs", 1},
                      {"defsitehrs", 2},
                      {"defslvvhrs", 3}};
        for (auto it = more.begin(); it != more.end(); ++it) c.insert(it.key(), it.value());
        SeedSla(*db_, number, c);
    }
    // Lines without hours (a cost of 0 is stored as given).
    void TypeLine(int sla, int line, double cost) {
        // The HARDWARE/PRINTER codes equal call 100's type, so the line covers it; the hours
        // columns stay unset, so its row takes the header's defaults.
        ExecWith(*db_,
                 "insert into qxsladpt (slanumber, slalineno, majcode, mincode, cost) "
                 "values (:sla, :line, 'HARDWARE', 'PRINTER', :cost)",
                 {{"sla", sla}, {"line", line}, {"cost", cost}});
    }
    void ResourceLine(int sla, int line, const QString& code, double cost) {
        // Only PC01 is linked to call 100 in SetUp, so that is the code that makes a resource line
        // cover the call.
        ExecWith(*db_,
                 "insert into qxsladrs (slanumber, slalineno, rescode, cost) "
                 "values (:sla, :line, :code, :cost)",
                 {{"sla", sla}, {"line", line}, {"code", code}, {"cost", cost}});
    }
    // Flattens each row FindCallSlaRows gives for call 100 into one string, e.g. an unapplied
    // internal SLA 1 with default hours becomes "1 - Internal 1/2/3 All Call Types", so a mismatch
    // shows as a readable list diff.
    QStringList Rows() {
        QStringList out;
        for (const TCallSlaRow& r : FindCallSlaRows(*db_, Dialect(), 100))
            out << QStringLiteral("%1 %2 %3 %4/%5/%6 %7")
                       .arg(r.SlaNumber)
                       .arg(r.Applied ? "applied" : "-")
                       .arg(r.Internal ? "Internal" : "External")
                       .arg(r.RespondHours)
                       .arg(r.VisitHours)
                       .arg(r.ResolveHours)
                       .arg(r.WhatCovered);
        return out;
    }

    // db_ is declared after area_, so it is destroyed first and the connection closes before the
    // area goes.
    TestDataArea area_{GetParam()};
    std::unique_ptr<THdbc> db_;
};

// Table of cases on SLA 1 alone; each resets the SLA tables, seeds SLA 1 with the case's overrides
// and optional lines, and compares the rows listed for call 100.
TEST_P(SlaRules, CoveringSlasOfACall) {
    struct Case {
        const char* name;
        QVariantMap sla;
        bool typeLine;
        bool resourceLine;
        QStringList rows;
    };
    const QDateTime midnight = QDate(2004, 3, 5).startOfDay();
    // In the grace cases the SLA ends four days before the call opened, so 5 grace days reach the
    // open date and 3 fall short. Five incidents with none remaining drop the SLA unless
    // graceincdt allows one more. A vendor SLA with no client is still listed, as External.
    const QList<Case> cases = {
        {"grace of 5 days reaches the open date",
         {{"dateto", QDate(2004, 3, 1).startOfDay()}, {"gracedays", 5}, {"cvallpt", "T"}},
         false,
         false,
         {"1 - Internal 1/2/3 All Call Types"}},
        {"grace of 3 days does not",
         {{"dateto", QDate(2004, 3, 1).startOfDay()}, {"gracedays", 3}, {"cvallpt", "T"}},
         false,
         false,
         {}},
        {"starting at midnight of the open date",
         {{"datefrom", midnight}, {"cvallpt", "T"}},
         false,
         false,
         {"1 - Internal 1/2/3 All Call Types"}},
        {"cover-all with a linked resource",
         {{"cvallpt", "T"}, {"cvallres", "T"}},
         false,
         false,
         {"1 - Internal 1/2/3 All Call Types", "1 - Internal 1/2/3 All Resources"}},
        {"empty line hours show the defaults",
         {},
         true,
         true,
         {"1 - Internal 1/2/3 Call Type", "1 - Internal 1/2/3 Resource : PC01"}},
        {"another client's SLA", {{"client", "OTHER"}, {"cvallpt", "T"}}, false, false, {}},
        {"a vendor SLA of anyone",
         {{"slatype", "V"}, {"client", ""}, {"vendor", "DELL"}, {"cvallpt", "T"}},
         false,
         false,
         {"1 - External 1/2/3 All Call Types"}},
        {"exhausted", {{"incidents", 5}, {"remincindt", 0}, {"cvallpt", "T"}}, false, false, {}},
        {"exhausted but within grace",
         {{"incidents", 5}, {"remincindt", 0}, {"graceincdt", 1}, {"cvallpt", "T"}},
         false,
         false,
         {"1 - Internal 1/2/3 All Call Types"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only SLA tables are cleared; call 100 and its PC01 link from SetUp stay for every case.
        Exec("delete from qxsladpt");
        Exec("delete from qxsladrs");
        Exec("delete from qxslahed");
        Sla(1, c.sla);
        if (c.typeLine) TypeLine(1, 1, 0);
        if (c.resourceLine) ResourceLine(1, 1, "PC01", 0);
        EXPECT_EQ(Rows(), c.rows);
    }
}

// With cvallres set but no resource on the call, only the call-type row appears; the cover-all
// case above also lists All Resources because PC01 is linked there.
TEST_P(SlaRules, CoveringSlasOfACallWithoutResources) {
    Exec("delete from qxcalres");
    Sla(1, {{"cvallpt", "T"}, {"cvallres", "T"}});
    EXPECT_EQ(Rows(), QStringList{"1 - Internal 1/2/3 All Call Types"});
}

TEST_P(SlaRules, AnAppliedSlaIsListedEvenExhausted) {
    Sla(1, {{"incidents", 5}, {"remincindt", 0}, {"cvallpt", "T"}});
    // covintsla = 1 marks SLA 1 as the call's applied internal SLA, which keeps it listed although
    // the exhausted case above drops it.
    Exec("update qxcalls set covintsla = 1 where callnumber = 100");
    EXPECT_EQ(Rows(), QStringList{"1 applied Internal 1/2/3 All Call Types"});
}

TEST_P(SlaRules, ApplyAndRemoveMoveBalancesOnClosedCallsOnly) {
    // SLAs 5 and 6 start identical at 10 incidents and 500 remaining, and the action below gives
    // call 100 a cost of 50, the amount each charge moves.
    Sla(5, {{"cvallpt", "T"},
            {"incidents", 10},
            {"remincindt", 10},
            {"slacost", 500},
            {"remaincost", 500}});
    Sla(6, {{"cvallpt", "T"},
            {"incidents", 10},
            {"remincindt", 10},
            {"slacost", 500},
            {"remaincost", 500}});
    ExecWith(*db_, "insert into qxaction (callnumber, actnumber, act_cost) values (100, 1, 50)",
             {});
    // Formats both balances as remaining incidents/remaining cost, e.g. "10/500 10/500" before any
    // charge.
    auto balances = [&] {
        return One("select remincindt from qxslahed where slanumber = 5").toString() + "/" +
               QString::number(
                   One("select remaincost from qxslahed where slanumber = 5").toDouble()) +
               " " + One("select remincindt from qxslahed where slanumber = 6").toString() + "/" +
               QString::number(
                   One("select remaincost from qxslahed where slanumber = 6").toDouble());
    };
    // As the checks below show, the first field leads to covintsla being set, the second is stored
    // in icovcalltp and the third in icovresour.
    const TCallSlaCover type{true, "T", ""};
    // Open call: flags change, balances do not.
    ApplyCallSla(*db_, 100, 5, type);
    EXPECT_EQ(One("select covintsla from qxcalls where callnumber = 100").toInt(), 5);
    EXPECT_EQ(One("select icovcalltp from qxcalls where callnumber = 100").toString(), "T");
    RemoveCallSla(*db_, 100, true);
    EXPECT_EQ(One("select covintsla from qxcalls where callnumber = 100").toInt(), 0);
    EXPECT_EQ(balances(), "10/500 10/500");

    // Closed call: apply, remove, apply charges once; replacing 5 by 6
    // moves one incident and 50 each way.
    Exec("update qxcalls set stat = 'C' where callnumber = 100");
    // Apply then remove on a closed call leaves both balances as they were, so removal gives back
    // what applying charged.
    ApplyCallSla(*db_, 100, 5, type);
    RemoveCallSla(*db_, 100, true);
    EXPECT_EQ(balances(), "10/500 10/500");
    ApplyCallSla(*db_, 100, 5, type);
    EXPECT_EQ(balances(), "9/450 10/500");
    // Applying 6 over 5 gives 5 back its incident and 50 and charges 6 instead, and sets the
    // resource cover to PC01.
    ApplyCallSla(*db_, 100, 6, TCallSlaCover{true, "F", "PC01"});
    EXPECT_EQ(balances(), "10/500 9/450");
    EXPECT_EQ(One("select covintsla from qxcalls where callnumber = 100").toInt(), 6);
    EXPECT_EQ(One("select icovresour from qxcalls where callnumber = 100").toString().trimmed(),
              "PC01");
}

// With no lines the total is 0; after lines of 100, 50 and 25 across both tables it is 175, and
// the header's cost column holds the same figure.
TEST_P(SlaRules, RecalcSumsBothLineLists) {
    Sla(5);
    Exec("update qxcontrl set l_slano = 12");
    EXPECT_EQ(RecalcSlaTotal(*db_, 5), 0.0);
    ResourceLine(5, 1, "PC01", 100);
    ResourceLine(5, 2, "PC02", 50);
    TypeLine(5, 1, 25);
    EXPECT_EQ(RecalcSlaTotal(*db_, 5), 175.0);
    EXPECT_EQ(One("select cost from qxslahed where slanumber = 5").toDouble(), 175.0);
}

// qxcontrl.l_slano is the counter the copy takes its number from: at 12 the copy becomes 13 and
// the counter is left at 13.
TEST_P(SlaRules, DuplicateCopiesHeaderAndLinesUnderTheNextNumber) {
    Sla(5, {{"remaincost", 80}, {"comments", "Gold"}});
    ResourceLine(5, 1, "PC01", 100);
    ResourceLine(5, 2, "PC02", 50);
    TypeLine(5, 1, 25);
    Exec("insert into qxslafil (slanumber, fileno, slafile) values (5, 1, '/tmp/contract.pdf')");
    Exec("update qxcontrl set l_slano = 12");
    EXPECT_EQ(DuplicateSla(*db_, Dialect(), 5), 13);
    EXPECT_EQ(One("select l_slano from qxcontrl").toInt(), 13);
    EXPECT_EQ(One("select client from qxslahed where slanumber = 13").toString().trimmed(), "ACME");
    EXPECT_EQ(One("select remaincost from qxslahed where slanumber = 13").toDouble(), 80.0);
    EXPECT_EQ(One("select count(*) from qxsladrs where slanumber = 13").toInt(), 2);
    EXPECT_EQ(One("select count(*) from qxsladpt where slanumber = 13").toInt(), 1);
    // The file attachment row is not copied, while SLA 5 keeps its own two resource lines.
    EXPECT_EQ(One("select count(*) from qxslafil where slanumber = 13").toInt(), 0);
    EXPECT_EQ(One("select count(*) from qxsladrs where slanumber = 5").toInt(), 2);
    EXPECT_EQ(One("select count(*) from qxslahed").toInt(), 2);

    // SLA 14 exists already: the copy fails part-way and leaves nothing.
    Sla(14);
    // The next number would be 14, taken by the header just seeded, so the copy throws; no lines
    // under 14 and the counter still at 13 show the whole copy was undone.
    EXPECT_ANY_THROW(DuplicateSla(*db_, Dialect(), 5));
    EXPECT_EQ(One("select count(*) from qxsladrs where slanumber = 14").toInt(), 0);
    EXPECT_EQ(One("select l_slano from qxcontrl").toInt(), 13);
}

// Each instance is named after its backend via NameOf, so test names show which database failed.
INSTANTIATE_TEST_SUITE_P(Kinds, SlaRules, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
