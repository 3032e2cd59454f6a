#include <gtest/gtest.h>

#include <QDateTime>

#include "framework/sql/sqldialect.h"
#include "platform/odbc/cell.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectrows.h"
#include "platform/odbc/sqltext.h"
#include "tests/support/backends.h"

namespace {

class StatementsTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(GetParam());
        db_ = database_->Connect();
        const TSqlDialect& d = TSqlDialect::ForKind(database_->Kind());
        db_->ExecSQL(QStringLiteral("create table items (code %1 not null, qty %2)")
                         .arg(d.ColumnType("C", 10, 0), d.ColumnType("N", 6, 0)));
    }
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<THdbc> db_;
};

TEST_P(StatementsTest, ExecCountsChangedRowsAndSelectRowsReadsThemByName) {
    const QString insert = QStringLiteral("insert into items (code, qty) values (:code, :qty)");
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Exec(*db_, insert, {{"code", QString(QChar('A' + i - 1))}, {"qty", i}}), 1);
    EXPECT_EQ(Exec(*db_, "update items set qty = qty + 1 where qty >= :min", {{"min", 2}}), 2);
    EXPECT_EQ(Exec(*db_, "delete from items where code = :code", {{"code", "none"}}), 0);

    // The server may fold the alias's case; the name finds it either way.
    const TRows r = SelectRows(
        *db_, "select code, qty as Amount from items where qty > :min order by code", {{"min", 1}});
    ASSERT_EQ(r.columns.size(), 2);
    ASSERT_EQ(r.Count(), 2);
    EXPECT_EQ(r.Value(0, "CODE").toString(), "B");
    EXPECT_EQ(r.Value(1, "amount").toLongLong(), 4);
    EXPECT_EQ(r.Value(1, 0).toString(), "C");
    EXPECT_EQ(r.ColumnIndex("nothing"), -1);
    EXPECT_THROW(r.Value(0, "nothing"), EDatabaseUsage);

    const TRows none = SelectRows(*db_, "select code, qty from items where 1 = 0");
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.columns.size(), 2);
    EXPECT_THROW(SelectRows(*db_, "select code from items", {{"unused", 1}}), EDatabaseUsage);
}

// A raw text reaches the server as typed: a colon inside quotes stays, and
// so does a cast on PostgreSQL. SetSQL would have rewritten both texts.
TEST_P(StatementsTest, RawTextReachesTheServerUnchanged) {
    struct Case {
        QString text;
        QStringList want;
    };
    std::vector<Case> cases = {{"select 'a:b' as x, 'c::d' as y", {"a:b", "c::d"}}};
    if (GetParam() == Backend::Postgres)
        cases.push_back({"select 7::int + 1 as n, '1::2'::text as t", {"8", "1::2"}});
    for (const Case& c : cases) {
        EXPECT_NE(ParseSql(c.text).text, c.text);
        THstmt s(*db_);
        s.SetSQL(c.text);
        s.SetRawSQL(c.text);
        EXPECT_EQ(s.SQL(), c.text);
        EXPECT_EQ(s.ParamCount(), 0);
        EXPECT_THROW(s.ParamByName("b"), EDatabaseUsage);
        s.Execute();
        const TRows r = ReadRows(s);
        ASSERT_EQ(r.Count(), 1) << c.text.toStdString();
        for (int i = 0; i < c.want.size(); ++i)
            EXPECT_EQ(r.Value(0, i).toString(), c.want[i]) << c.text.toStdString();
    }
}

TEST_P(StatementsTest, ExceptionMessageGivesTheDriversText) {
    try {
        Exec(*db_, "select * from nosuchtable");
        FAIL() << "no error";
    } catch (...) {
        const QString text = ExceptionMessage(std::current_exception());
        EXPECT_TRUE(text.contains("nosuchtable", Qt::CaseInsensitive)) << text.toStdString();
    }
}

// quenadmin disconnects and connects again after its login: the statements
// and data sets made on the first connection learn that it went, free
// nothing twice, and run again on the new one.
TEST_P(StatementsTest, ADisconnectLeavesStatementsAndDataSetsUsableAfterAReconnect) {
    for (const char* code : {"A", "B", "C"})
        Exec(*db_, "insert into items (code, qty) values (:code, 1)", {{"code", code}});
    TOEDataSet items(db_.get());
    items.SetSQL("select code, qty from items order by code");
    items.Open();
    THstmt open(*db_);  // a result not yet read to its end
    open.SetSQL("select code from items order by code");
    open.Execute();
    ASSERT_TRUE(open.Fetch());
    THstmt prepared(*db_);
    prepared.SetSQL("select count(*) from items where qty = :qty");
    prepared.Prepare();

    db_->Disconnect();
    EXPECT_EQ(items.RecordCount(), 3);  // the rows read stay readable
    EXPECT_EQ(items.FieldByName("code").AsString().trimmed(), "A");
    db_->Connect();
    Exec(*db_, "insert into items (code, qty) values ('D', 1)");

    items.Refresh();
    EXPECT_EQ(items.RecordCount(), 4);
    open.Execute();
    int rows = 0;
    while (open.Fetch()) ++rows;
    EXPECT_EQ(rows, 4);
    prepared.ParamByName("qty") = 1;
    prepared.Execute();
    ASSERT_TRUE(prepared.Fetch());
    EXPECT_EQ(prepared.Column(0).toLongLong(), 4);

    // Gone for good: closing and freeing afterwards touches nothing.
    open.Execute();
    ASSERT_TRUE(open.Fetch());
    db_->Disconnect();
    open.Close();
    items.Close();
    db_.reset();
}

// Values the program cannot hold as a number or a date-time of its own
// come back whole: a whole decimal wider than 64 bits as its digits, a
// date-time with its milliseconds.
TEST_P(StatementsTest, WideDecimalsAndFractionsOfASecondAreKept) {
    const bool pg = GetParam() == Backend::Postgres;
    db_->ExecSQL(pg ? "create table wide (id integer, big numeric(30,0), at timestamp)"
                    : "create table wide (id integer, big numeric(30,0), at datetime)");
    db_->ExecSQL(pg ? "insert into wide values (1, 123456789012345678901234, "
                      "'2026-03-01 12::00::00.750')"
                    : "insert into wide values (1, '123456789012345678901234', "
                      "'2026-03-01 12::00::00.750')");
    THstmt st(*db_);
    st.SetSQL("select big, at from wide");
    st.Execute();
    ASSERT_TRUE(st.Fetch());
    // SQLite keeps so wide a number only as a floating one: its text is all
    // it has.
    const QString exact = pg ? "123456789012345678901234" : odbccell::ExactText(st.Cell(0));
    EXPECT_NE(st.Column(0).toString(), "-9223372036854775808");
    EXPECT_EQ(st.Column(0).toString(), exact);
    EXPECT_EQ(odbccell::ToString(st.Cell(0)), exact);
    EXPECT_EQ(st.Column(1).toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0, 750)));

    TOEDataSet wide(db_.get());
    wide.SetSQL("select id, big, at from wide");
    wide.SetUpdateTarget("wide", {"id"});
    wide.Open();
    EXPECT_EQ(wide.FieldByName("big").AsString(), exact);
    EXPECT_EQ(wide.FieldByName("at").AsDateTime().time().msec(), 750);
    // Written back through a parameter, the fraction stays.
    wide.Edit();
    wide.FieldByName("at").SetValue(QDateTime(QDate(2026, 3, 2), QTime(8, 30, 15, 250)));
    wide.Post();
    EXPECT_EQ(SelectRows(*db_, "select at from wide").Value(0, 0).toDateTime(),
              QDateTime(QDate(2026, 3, 2), QTime(8, 30, 15, 250)));
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementsTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

TEST(ExceptionMessage, EveryKindOfException) {
    const std::runtime_error plain(QStringLiteral("Zoë failed").toStdString());
    const EOdbcError odbc(QStringLiteral("[driver] no table"), QStringLiteral("42P01"), 7);
    EXPECT_EQ(ExceptionMessage(plain), QStringLiteral("Zoë failed"));
    EXPECT_EQ(ExceptionMessage(odbc), QStringLiteral("[driver] no table"));
    EXPECT_EQ(ExceptionMessage(std::make_exception_ptr(odbc)), QStringLiteral("[driver] no table"));
    EXPECT_EQ(ExceptionMessage(std::make_exception_ptr(5)), QStringLiteral("Unknown error"));
    EXPECT_EQ(ExceptionMessage(std::exception_ptr()), QString());
}

}  // namespace
