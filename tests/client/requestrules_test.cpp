// Purchase requests without a window, on real databases of each kind: exact
// totals against the approval limit for any values the columns hold, the
// approval checked against the stored lines, the limit read per user, and
// the order an approved request becomes, written whole or not at all.
#include "client/purchasing/requestrules.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "client/purchasing/money.h"
#include "client/purchasing/purchaselines.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/dataarea.h"
#include "tests/support/seeds.h"

// Makes gtest show a QString as its text in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// Each case gives a value, its Text with thousands separators and two decimals, and its Decimal
// without separators. A null value and a null string both count as zero. -1234.456 shows as
// -1,234.46 in Text but keeps its three decimals in Decimal.
TEST(Money, ExactSumsAndText) {
    const struct {
        QVariant value;
        QString text;
        QString decimal;
    } cases[] = {{QVariant(), "0.00", "0.00"},
                 {QVariant(QString()), "0.00", "0.00"},
                 {QVariant(0.1), "0.10", "0.10"},
                 {QVariant(QStringLiteral("1234567.5")), "1,234,567.50", "1234567.50"},
                 {QVariant(-1234.456), "-1,234.46", "-1234.456"},
                 {QVariant(qlonglong(29)), "29.00", "29.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(TMoney::Of(c.value).Text(), c.text);
        EXPECT_EQ(TMoney::Of(c.value).Decimal(), c.decimal);
    }
    // A default TMoney is zero. Three additions of 0.1 equal 0.30 exactly, which three added
    // doubles do not.
    TMoney three;
    for (int i = 0; i < 3; ++i) three += TMoney::Of(0.1).Times(1);
    EXPECT_EQ(three, TMoney::Of(QStringLiteral("0.30")));
    // A total equal to the limit is approved, while one 0.01 over throws EApprovalLimit.
    EXPECT_NO_THROW(CheckApprovalLimit(three, TMoney::Of(0.3)));
    EXPECT_THROW(CheckApprovalLimit(three, TMoney::Of(0.29)), EApprovalLimit);
    // Times also takes its factor as text: 10.00 × 2 = 20.00.
    EXPECT_EQ(TMoney::Of(QStringLiteral("10.00")).Times(QStringLiteral("2")).Text(), "20.00");
    // Beyond 128 bits: refused, never wrapped round.
    EXPECT_THROW(TMoney::Of(QStringLiteral("1") + QString(31, '0')), EMoneyRange);
    // 1e30 × 1e30 = 1e60 is refused, and so is 3e35 reached by adding 1e35 three times.
    EXPECT_THROW(TMoney::Of(1e30).Times(1e30), EMoneyRange);
    EXPECT_THROW(TMoney::Of(1e35) + TMoney::Of(1e35) + TMoney::Of(1e35), EMoneyRange);
}

// Each run connects to a data area of the parameter's kind and stores request 5: raised by JANE
// and sent to BOSS, for vendor ACME, with shipping 3.00 and tax 1.25. Setting l_pono to 7 makes
// the next order number 8.
class RequestRules : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        db_ = area_.Connect();
        Exec("update qxcontrl set l_pono = 7");
        SeedRow(*db_, "qxprhead",
                {{"prnumber", 5},
                 {"prdate", QDateTime(QDate(2026, 3, 2), QTime(0, 0))},
                 {"req", "JANE"},
                 {"reqto", "BOSS"},
                 {"vendcode", "ACME"},
                 {"shipcost", 3.00},
                 {"tax", 1.25}});
    }
    // Adds a line of request 5 whose item code is IT followed by the line number. more supplies
    // other columns, and the key, item, cost and quantity set here replace any of the same name in
    // more.
    void Line(int line, const QVariant& unitcost, const QVariant& qty,
              const QVariantMap& more = {}) {
        QVariantMap row = more;
        row.insert("prnumber", 5);
        row.insert("prlineno", line);
        row.insert("itemcode", QStringLiteral("IT%1").arg(line));
        row.insert("unitcost", unitcost);
        row.insert("qty", qty);
        SeedRow(*db_, "qxprdetl", row);
    }
    void Exec(const QString& sql) { db_->ExecSQL(sql); }
    QVariant One(const QString& sql) { return SelectValue(*db_, sql); }
    // Generates an order from request 5 using the values that GeneratedOrderCopiesTheRequest reads
    // back from the order header, and returns the new order's number.
    qint64 Generate() {
        return GenerateOrder(*db_, TSqlDialect::ForKind(area_.Kind()),
                             {5, "Go ahead", QDateTime(QDate(2026, 3, 2), QTime(0, 0)), QVariant(),
                              "JANE", "ACME", 3.0, 1.25, "Courier", "30 days"});
    }

    TestDataArea area_{GetParam()};
    std::unique_ptr<THdbc> db_;
};

TEST_P(RequestRules, TotalsAndLimits) {
    // A request with no lines sums to zero.
    EXPECT_EQ(LinesTotal(*db_, TLines::Request, 5), TMoney());  // no lines
    Line(1, 10.00, 2);
    Line(2, 5.50, 1);
    Line(3, QVariant(), 4);  // a line without a price counts as 0
    // 10.00 × 2 + 5.50 × 1 + 0 × 4 = 25.50. With shipping 3.00 and tax 1.25 the request comes to
    // 29.75, and NULL shipping and tax add nothing.
    const TMoney lines = LinesTotal(*db_, TLines::Request, 5);
    EXPECT_EQ(lines.Text(), "25.50");
    EXPECT_EQ(RequestTotal(lines, 3.0, 1.25).Text(), "29.75");
    EXPECT_EQ(RequestTotal(lines, QVariant(), QVariant()).Text(), "25.50");

    // BOSS may approve up to 29.75. NOLIMIT's limit is NULL and NOBODY has no row, and both read
    // as 0.00.
    SeedUser(*db_, "BOSS").Columns({{"maxapp", 29.75}}).Insert();
    SeedUser(*db_, "NOLIMIT").Insert();
    Exec("update qxusers set maxapp = null where code = 'NOLIMIT'");
    const struct {
        const char* user;
        const char* limit;
    } limits[] = {{"BOSS", "29.75"}, {"NOLIMIT", "0.00"}, {"NOBODY", "0.00"}};
    for (const auto& l : limits) {
        SCOPED_TRACE(l.user);
        EXPECT_EQ(ApprovalLimit(*db_, l.user).Text(), l.limit);
    }
    // 29.75 against a limit of 29.75 passes; tax of 1.26 makes 29.76, a cent over.
    EXPECT_NO_THROW(
        CheckApprovalLimit(RequestTotal(lines, 3.0, 1.25), ApprovalLimit(*db_, "BOSS")));
    EXPECT_THROW(CheckApprovalLimit(RequestTotal(lines, 3.0, 1.26), ApprovalLimit(*db_, "BOSS")),
                 EApprovalLimit);

    // Request 5 is sent to BOSS; JANE raised it, but nothing is sent to her.
    EXPECT_TRUE(AnyRequestSubmittedTo(*db_, "BOSS"));
    EXPECT_FALSE(AnyRequestSubmittedTo(*db_, "JANE"));
    // StoreTotal writes the request's total into qxprhead and returns it.
    EXPECT_EQ(StoreTotal(*db_, TLines::Request, 5).Text(), "29.75");
    EXPECT_DOUBLE_EQ(One("select totalcost from qxprhead where prnumber = 5").toDouble(), 29.75);
}

// Every case is a request's stored lines, its shipping cost and tax, the
// approver's limit, the total and what refuses the approval ("" approves).
TEST_P(RequestRules, MoneyCases) {
    const QString overLimit = EApprovalLimit().what();
    const QVariant none;
    struct TLine {
        QVariant unitcost;
        QVariant qty;
    };
    // In "a product past 64 bits", 7,380,026,034.17 × 999,820 = 7,378,697,629,483,849.40, and
    // adding 4.25 gives ...853.65. Counted in cents, that product exceeds a signed 64-bit integer.
    // The refused cases still total the stored lines: "an empty quantity" gives 200 + 4.25 =
    // 204.25, with the blank line adding nothing.
    const struct {
        const char* name;
        QList<TLine> lines;
        QVariant shipcost;
        QVariant tax;
        double limit;
        QString total;
        QString refusal;
    } cases[] = {
        {"a product past 64 bits",
         {{7380026034.17, 999820}},
         3.0,
         1.25,
         29.75,
         "7,378,697,629,483,853.65",
         overLimit},
        {"a product that wrapped negative",
         {{999999999.99, 999999}},
         3.0,
         1.25,
         29.75,
         "999,998,999,990,004.26",
         overLimit},
        {"the largest unit cost, quantity and limit",
         {{9999999999.99, 999999}, {9999999999.99, 999999}},
         9999999999.99,
         9999999999.99,
         9999999999.99,
         "19,999,999,999,980,000.00",
         overLimit},
        {"a negative quantity",
         {{100.00, 100}, {9990.00, -1}},
         3.0,
         1.25,
         29.75,
         "14.25",
         "Line 2: Quantity cannot be negative"},
        {"a negative unit cost",
         {{100.00, 100}, {-9990.00, 1}},
         3.0,
         1.25,
         29.75,
         "14.25",
         "Line 2: Unit Cost cannot be negative"},
        {"an empty quantity",
         {{100.00, 2}, {100.00, none}},
         3.0,
         1.25,
         500,
         "204.25",
         "Line 2: Quantity cannot be left blank"},
        {"a negative tax", {{10.00, 2}}, 3.0, -20.0, 29.75, "3.00", "Tax cannot be negative"},
        {"a negative shipping cost",
         {{10.00, 2}},
         -20.0,
         1.25,
         29.75,
         "1.25",
         "Shipping Cost cannot be negative"},
        {"a line without a price", {{none, 4}}, none, none, 0, "0.00", ""},
        {"1000 lines of 0.1 at the limit", QList<TLine>(1000, {0.1, 1}), 3.0, 1.25, 104.25,
         "104.25", ""},
        {"1000 lines of 0.1 a cent over", QList<TLine>(1000, {0.1, 1}), 3.0, 1.26, 104.25, "104.26",
         overLimit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no lines. Shipping and tax are bound as parameters, so a null
        // QVariant is stored as NULL.
        Exec("delete from qxprdetl");
        ExecWith(*db_, "update qxprhead set shipcost = :ship, tax = :tax where prnumber = 5",
                 {{"ship", c.shipcost}, {"tax", c.tax}});
        {
            // The lines are committed before the total is read.
            TTransaction t(*db_);
            for (int i = 0; i < c.lines.size(); ++i)
                Line(i + 1, c.lines[i].unitcost, c.lines[i].qty);
            t.Commit();
        }
        // Negative values are added as they stand: 100 × 100 − 9990 + 3.00 + 1.25 = 14.25, and a
        // tax of −20 leaves 20 + 3 − 20 = 3.00.
        const TMoney total = StoredTotal(*db_, TLines::Request, 5);
        EXPECT_EQ(total.Text(), c.total);
        QString refusal;
        try {
            // An approval returns the total it checked. A refusal's message is caught as text, so
            // an empty string means the request was approved.
            EXPECT_EQ(CheckApproval(*db_, 5, c.shipcost, c.tax, TMoney::Of(c.limit)), total);
        } catch (const std::exception& e) {
            refusal = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(refusal, c.refusal);
        // The stored total is the one computed, or refused when it cannot be held.
        if (total.FitsColumn(10)) {
            EXPECT_EQ(StoreTotal(*db_, TLines::Request, 5), total);
            EXPECT_EQ(TMoney::Of(One("select totalcost from qxprhead where prnumber = 5")), total);
        } else {
            EXPECT_THROW(StoreTotal(*db_, TLines::Request, 5), ETotalTooLarge);
        }
    }
}

TEST_P(RequestRules, DecidedRequestIsHeldAgainstChange) {
    // Inside a transaction that is never committed, an undecided request locks without error.
    EXPECT_NO_THROW({
        TTransaction t(*db_);
        LockUndecidedRequest(*db_, 5);
    });
    // An approver set, or approved 'NO' with no approver, both count as decided.
    const char* decided[] = {"update qxprhead set appby = 'BOSS'",
                             "update qxprhead set appby = null, approved = 'NO'"};
    for (const char* sql : decided) {
        SCOPED_TRACE(sql);
        Exec(sql);
        TTransaction t(*db_);
        EXPECT_THROW(LockUndecidedRequest(*db_, 5), ERequestDecided);
    }
    // A request that does not exist is refused in the same way.
    EXPECT_THROW(LockUndecidedRequest(*db_, 99), ERequestDecided);  // gone
}

TEST_P(RequestRules, GeneratedOrderCopiesTheRequest) {
    Line(1, 10.00, 2, {{"itemdesc", "Cable"}, {"manufact", "HP"}, {"callnumber", 77}});
    Line(2, 5.50, 1);  // its optional columns stay NULL
    // l_pono was 7, so the order is number 8 and l_pono moves to 8.
    EXPECT_EQ(Generate(), 8);
    EXPECT_EQ(One("select l_pono from qxcontrl").toInt(), 8);
    EXPECT_EQ(One("select status from qxpohead where ponumber = 8").toString(), "O");
    // The order carries the request's shipping, terms, shipping cost and tax;
    // its stored total is its lines', as the order window shows it.
    EXPECT_DOUBLE_EQ(One("select totalcost from qxpohead where ponumber = 8").toDouble(), 25.50);
    EXPECT_DOUBLE_EQ(One("select shipcost from qxpohead where ponumber = 8").toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(One("select tax from qxpohead where ponumber = 8").toDouble(), 1.25);
    // trimmed() lets padded text compare equal.
    EXPECT_EQ(One("select shipping from qxpohead where ponumber = 8").toString().trimmed(),
              "Courier");
    EXPECT_EQ(One("select terms from qxpohead where ponumber = 8").toString().trimmed(), "30 days");
    EXPECT_EQ(One("select comments from qxpohead where ponumber = 8").toString(), "Go ahead");
    EXPECT_EQ(One("select orderedby from qxpohead where ponumber = 8").toString().trimmed(),
              "JANE");
    EXPECT_EQ(One("select vendcode from qxpohead where ponumber = 8").toString().trimmed(), "ACME");
    // coalesce would give 'null' for a NULL, so the expected "" shows that the column holds empty
    // text, not NULL.
    EXPECT_EQ(One("select coalesce(clipercode, 'null') from qxpohead where ponumber = 8")
                  .toString()
                  .trimmed(),
              "");
    // The empty value passed to GenerateOrder leaves datereq NULL.
    EXPECT_TRUE(One("select datereq from qxpohead where ponumber = 8").isNull());
    EXPECT_EQ(One("select podate from qxpohead where ponumber = 8").toDateTime().date(),
              QDate(2026, 3, 2));
    EXPECT_EQ(One("select count(*) from qxpodetl where ponumber = 8").toInt(), 2);
    EXPECT_EQ(One("select itemdesc from qxpodetl where ponumber = 8 and polineno = 1").toString(),
              "Cable");
    EXPECT_EQ(One("select callnumber from qxpodetl where polineno = 1").toInt(), 77);
    EXPECT_TRUE(One("select manufact from qxpodetl where polineno = 2").isNull());
    EXPECT_TRUE(One("select callnumber from qxpodetl where polineno = 2").isNull());
    // Every line's resalloc is 0: the sum is 0 and none is NULL.
    EXPECT_EQ(One("select sum(resalloc) from qxpodetl").toInt(), 0);
    EXPECT_EQ(One("select count(*) from qxpodetl where resalloc is null").toInt(), 0);
}

TEST_P(RequestRules, OrderIsWrittenWholeOrNotAtAll) {
    // A request without lines gives the header only.
    {
        // Request 5 has no lines yet, so order 8 is written with a header only.
        TTransaction t(*db_);
        EXPECT_EQ(Generate(), 8);
        t.Commit();
    }
    EXPECT_EQ(One("select count(*) from qxpohead").toInt(), 1);
    EXPECT_EQ(One("select count(*) from qxpodetl").toInt(), 0);

    // The second line cannot be written (its place in order 9 is taken):
    // neither the number, the header nor the first line stays.
    Line(1, 10.00, 2);
    Line(2, 5.50, 1);
    SeedRow(*db_, "qxpodetl", {{"ponumber", 9}, {"polineno", 2}, {"itemcode", "OLD"}});
    {
        // The transaction ends without Commit after the failure. The checks below expect l_pono
        // back at 8, no header for order 9, and only the seeded line of order 9.
        TTransaction t(*db_);
        EXPECT_ANY_THROW(Generate());
    }
    EXPECT_EQ(One("select l_pono from qxcontrl").toInt(), 8);
    EXPECT_EQ(One("select count(*) from qxpohead where ponumber = 9").toInt(), 0);
    EXPECT_EQ(One("select count(*) from qxpodetl where ponumber = 9").toInt(), 1);
}

TEST_P(RequestRules, NewLineReferencesAndAuditTexts) {
    Line(1, 1.0, 1, {{"callnumber", 12}});
    Line(2, 1.0, 1);
    // The dataset is keyed on prnumber and prlineno so that an inserted row has a target to write
    // to.
    TOEDataSet lines(db_.get());
    lines.SetSQL("select * from qxprdetl order by prlineno");
    lines.SetUpdateTarget("qxprdetl", {"prnumber", "prlineno"});
    lines.Open();
    lines.Insert();
    lines.FieldByName("callnumber").SetValue(12);
    // ZeroEmptyReferences keeps the call number typed into the new row and sets the untouched
    // cmnumber to 0 rather than NULL.
    ZeroEmptyReferences(lines);
    EXPECT_EQ(lines.FieldByName("callnumber").AsInteger(), 12);  // typed: kept
    EXPECT_EQ(lines.FieldByName("cmnumber").AsInteger(), 0);
    EXPECT_FALSE(lines.FieldByName("cmnumber").IsNull());
    // Cancel drops the inserted row without writing it.
    lines.Cancel();

    // For each kind of lines, both added and edited, the expected event id and log text, with PC
    // as the key.
    const struct {
        TLines kind;
        bool inserted;
        const char* id;
        const char* text;
    } audits[] = {{TLines::Request, true, "PRPRLNAD", "Table qxprdetl added key PC"},
                  {TLines::Request, false, "PRPRLNED", "Table qxprdetl edited key PC"},
                  {TLines::Order, true, "PRPOLNAD", "Table qxpodetl added key PC"},
                  {TLines::Order, false, "PRPOLNED", "Table qxpodetl edited key PC"}};
    for (const auto& a : audits) {
        const TLineAudit audit = LineAudit(a.kind, a.inserted, "PC");
        EXPECT_EQ(audit.EventId, a.id);
        EXPECT_EQ(audit.Text, a.text);
    }
}

// Each test runs on SQLite and on Postgres, with the test names taken from NameOf.
INSTANTIATE_TEST_SUITE_P(Kinds, RequestRules, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
