#include "framework/sql/storedquery.h"

#include <gtest/gtest.h>

#include "framework/sql/readonlyrun.h"
#include "framework/sql/singleselect.h"
#include "framework/sql/sqldialect.h"
#include "framework/sql/storedqueryerror.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/backends.h"

namespace {

TEST(SingleSelect, AcceptsOneSelectAndDropsTheTrailingSemicolon) {
    struct Case {
        QString text, statement;
    } cases[] = {
        {"select 1", "select 1"},
        {"  select code from qxusers ;  \n", "select code from qxusers"},
        {"select 1;; -- done\n/* end */", "select 1"},
        {"select ';' as x", "select ';' as x"},
        {"select 'it''s; fine' as x;", "select 'it''s; fine' as x"},
        {"select \"a;b\" from t", "select \"a;b\" from t"},
        {"SELECT 1 -- ; delete from t\n", "SELECT 1 -- ; delete from t"},
        {"select 1 /* ; drop table t */ + 1", "select 1 /* ; drop table t */ + 1"},
        {"with x as (select 1 as n) select n from x", "with x as (select 1 as n) select n from x"},
        {"select 'C:\\path' as p", "select 'C:\\path' as p"},
        {"select update_date, intoit from t", "select update_date, intoit from t"},
    };
    for (const Case& c : cases) {
        try {
            EXPECT_EQ(CheckSingleSelect(c.text), c.statement);
        } catch (const EStoredQuery& e) {
            ADD_FAILURE() << c.text.toStdString() << ": " << e.what();
        }
    }
}

// Each text is refused under at least one way a database kind reads it;
// the later ones would hide a second statement from a checker that read
// them only one way.
TEST(SingleSelect, RefusesAnythingElseWithAMessage) {
    struct Case {
        QString text, says;
    } cases[] = {
        {"select 1; delete from qxusers", "nothing may follow"},
        {"select 1; select 2", "nothing may follow"},
        {"select 1 ; 'x'", "nothing may follow"},
        {"delete from qxusers", "DELETE is not allowed"},
        {"drop table qxusers", "DROP is not allowed"},
        {"update qxusers set sname = 'x'", "UPDATE is not allowed"},
        {"insert into qxusers values (1)", "INSERT is not allowed"},
        {"/* first */ vacuum", "VACUUM is not allowed"},
        {"", "empty"},
        {" -- only a comment\n", "empty"},
        {"with d as (delete from t returning *) select * from d", "DELETE is not allowed"},
        {"with x as (select 1) update t set a = 1", "UPDATE is not allowed"},
        {"select * into copy from t", "INTO is not allowed"},
        {"select * from t for update", "UPDATE is not allowed"},
        {"select 'open", "not closed"},
        {"select 'C:\\path\\' as p", "not closed"},  // unclosed where a backslash escapes
        {"select 1 /* open", "not closed"},
        {"select 1 -- c\r; delete from qxusers", "nothing may follow"},
        {"select E'\\''; delete from qxusers; --'", "nothing may follow"},
        {"select 1 /* /* */ ' */ ; delete from qxusers; --'", "nothing may follow"},
        {"select 1 as [a'] ; delete from qxusers; --']", "nothing may follow"},
        {"select $$'$$; delete from qxusers; --'", "\"$\""},
    };
    for (const Case& c : cases) {
        try {
            CheckSingleSelect(c.text);
            ADD_FAILURE() << "accepted: " << c.text.toStdString();
        } catch (const EStoredQuery& e) {
            EXPECT_TRUE(e.Message().contains(c.says)) << c.text.toStdString() << ": " << e.what();
        }
    }
}

// A condition placed in parentheses stays inside them under every reading:
// parentheses in quotes and comments do not count, and one that a database
// kind would read as the statement's own does.
TEST(SingleSelect, AnEnclosedConditionKeepsToItsParentheses) {
    for (const QString& good :
         {QString("priority > 5"), QString("(a = 1 or b = 2) and c in (select 1)"),
          QString("clper_co = ')' or x = '('"), QString("a = 1 /* ) */ -- (\n"),
          QString("a = 1 and \"b(\" = 2")}) {
        EXPECT_NO_THROW(CheckEnclosedCondition(good)) << good.toStdString();
    }
    struct Case {
        QString text, says;
    } cases[] = {
        {"1=1) or (stat='C'", "closes a parenthesis"},
        {"(1=1", "leaves a parenthesis open"},
        {"x = 'open", "not closed"},
        {"x = 1 /* open", "not closed"},
        // Where a backslash escapes nothing, the ")" is outside the quotes.
        {"x = 'a\\' ) or (stat = '", "closes a parenthesis"},
        // Where comments nest, the comment goes on; where they do not, it ends.
        {"x = 1 /* /* */ ) or (stat='C' */", "closes a parenthesis"},
        // Where brackets quote names, the ")" is inside them; elsewhere not.
        {"[a ) or (b] = 1", "closes a parenthesis"},
    };
    for (const Case& c : cases) {
        try {
            CheckEnclosedCondition(c.text);
            ADD_FAILURE() << "accepted: " << c.text.toStdString();
        } catch (const EStoredQuery& e) {
            EXPECT_TRUE(e.Message().contains(c.says)) << c.text.toStdString() << ": " << e.what();
        }
    }
}

TEST(SqlDialect, ReadOnlyPerKind) {
    const auto f = TSqlDialect::ForKind("F").ReadOnly();
    const auto c2 = TSqlDialect::ForKind("C2").ReadOnly();
    const auto c1 = TSqlDialect::ForKind("C1").ReadOnly();
    EXPECT_FALSE(f.inTransaction);
    EXPECT_EQ(f.begin, "PRAGMA query_only = ON");
    EXPECT_EQ(f.end, "PRAGMA query_only = OFF");
    EXPECT_TRUE(c2.inTransaction);
    EXPECT_EQ(c2.begin, "SET TRANSACTION READ ONLY");
    EXPECT_EQ(c2.refusedState, "25006");
    // No read-only mode there: a transaction that is always rolled back.
    EXPECT_TRUE(c1.inTransaction);
    EXPECT_TRUE(c1.begin.isEmpty() && c1.end.isEmpty());
}

class StoredQueryTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(GetParam());
        db_ = database_->Connect();
        const TSqlDialect& d = Dialect();
        db_->ExecSQL(QStringLiteral("create table qxusers (code %1 not null, sname %2)")
                         .arg(d.ColumnType("C", 10, 0), d.ColumnType("C", 30, 0)));
        db_->ExecSQL("insert into qxusers values ('A', 'Ann')");
        db_->ExecSQL("insert into qxusers values ('B', 'Bob')");
    }
    const TSqlDialect& Dialect() const { return TSqlDialect::ForKind(database_->Kind()); }
    // Nothing changed, and the connection writes again.
    void ExpectUnchangedAndWritable(const QString& after) {
        SCOPED_TRACE(after.toStdString());
        EXPECT_FALSE(db_->InTransaction());
        EXPECT_EQ(SelectValue(*db_, "select count(*) from qxusers").toLongLong(), 2);
        EXPECT_EQ(Exec(*db_, "insert into qxusers values ('W', 'Written')"), 1);
        EXPECT_EQ(Exec(*db_, "delete from qxusers where code = 'W'"), 1);
    }
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<THdbc> db_;
};

TEST_P(StoredQueryTest, RunsASelectWithParameters) {
    const TRows r = RunStoredSelect(
        *db_, Dialect(), "select code, sname from qxusers where code >= :from order by code;\n",
        {{"from", "A"}});
    ASSERT_EQ(r.Count(), 2);
    EXPECT_EQ(r.Value(1, "SNAME").toString(), "Bob");
    const TRows semicolon = RunStoredSelect(*db_, Dialect(), "select ';' as x");
    ASSERT_EQ(semicolon.Count(), 1);
    EXPECT_EQ(semicolon.Value(0, "x").toString(), ";");
    ExpectUnchangedAndWritable("after a select");
}

TEST_P(StoredQueryTest, RefusesStatementsThatWriteAndChangesNothing) {
    for (const char* text : {"select 1; delete from qxusers", "delete from qxusers",
                             "drop table qxusers", "update qxusers set sname = 'x'"}) {
        EXPECT_THROW(RunStoredSelect(*db_, Dialect(), text), EStoredQuery) << text;
        ExpectUnchangedAndWritable(text);
    }
}

// What the text check cannot see, the database stops: a write run under the
// guard fails with a message for the user, and the guard is gone after.
TEST_P(StoredQueryTest, TheGuardStopsWritesTheTextDoesNotShow) {
    try {
        RunReadOnly(*db_, Dialect(), [&] { Exec(*db_, "delete from qxusers"); });
        ADD_FAILURE() << "the delete ran";
    } catch (const EStoredQuery& e) {
        EXPECT_TRUE(e.Message().contains("may only read")) << e.what();
    }
    ExpectUnchangedAndWritable("after a refused delete");

    if (GetParam() != Backend::Postgres) return;
    db_->ExecSQL("create sequence qxseq");
    db_->ExecSQL(
        "create function qxwrite() returns integer language sql volatile as "
        "'insert into qxusers values (''Z'', ''Zed''); select 1'");
    for (const char* text : {"select nextval('qxseq')", "select qxwrite() as n"}) {
        EXPECT_THROW(RunStoredSelect(*db_, Dialect(), text), EStoredQuery) << text;
        ExpectUnchangedAndWritable(text);
    }
    EXPECT_EQ(SelectValue(*db_, "select nextval('qxseq')").toLongLong(), 1);
}

// A data set opened under the guard reads on the guarded connection itself
// (not on a streaming twin that the guard does not hold), and afterwards on
// whichever it likes again.
TEST_P(StoredQueryTest, DataSetsReadUnderTheGuard) {
    const bool sqlite = GetParam() == Backend::Sqlite;
    const QString guarded =
        sqlite ? "select query_only as ro from pragma_query_only"
               : "select case when current_setting('transaction_read_only') = 'on' then 1 "
                 "else 0 end as ro";
    TOEDataSet ds(db_.get());
    ds.SetSQL(guarded);
    RunReadOnly(*db_, Dialect(), [&] { ds.Open(); });
    EXPECT_EQ(ds.FieldByName("ro").AsInteger(), 1);
    EXPECT_FALSE(db_->ReadsStayHere);
    ds.Close();
    ds.Open();
    EXPECT_EQ(ds.FieldByName("ro").AsInteger(), 0);
    ExpectUnchangedAndWritable("after a data set read under the guard");
}

// Any other failure is the database's own error, and the guard is gone
// after it too.
TEST_P(StoredQueryTest, OtherErrorsPassThroughAndTheConnectionRecovers) {
    EXPECT_THROW(RunStoredSelect(*db_, Dialect(), "select nosuchcolumn from qxusers"), EOdbcError);
    ExpectUnchangedAndWritable("after a failed select");
}

// A caller's open transaction is neither made read-only nor rolled back.
TEST_P(StoredQueryTest, RefusesToRunInsideATransaction) {
    db_->StartTransact();
    Exec(*db_, "insert into qxusers values ('C', 'Cid')");
    EXPECT_THROW(RunStoredSelect(*db_, Dialect(), "select code from qxusers"), EDatabaseUsage);
    ASSERT_TRUE(db_->InTransaction());
    db_->Commit();
    EXPECT_EQ(SelectValue(*db_, "select sname from qxusers where code = 'C'").toString(), "Cid");
}

INSTANTIATE_TEST_SUITE_P(Backends, StoredQueryTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
