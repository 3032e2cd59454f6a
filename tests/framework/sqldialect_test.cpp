/*
 * Checks the SQL texts that TSqlDialect builds for each database kind, first as exact strings and
 * then by running them on real SQLite and PostgreSQL databases, where the same expressions must
 * select the same rows. Each database test takes its dialect from the test database's own kind, so
 * column types and expressions fit the backend under test.
 */
#include "framework/sql/sqldialect.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "tests/support/backends.h"

namespace {

TEST(SqlDialect, TextsPerKind) {
    const TSqlDialect& f = TSqlDialect::ForKind("F");
    const TSqlDialect& c1 = TSqlDialect::ForKind("C1");
    // The lower case and the trailing blank are expected to still give the C2 dialect, and the
    // unknown kind C4 falls back to it too.
    const TSqlDialect& c2 = TSqlDialect::ForKind("c2 ");
    EXPECT_EQ(TSqlDialect::ForKind("C4").Kind(), "C2");
    // Every call is made while the table is built; the loop then compares all pairs, so one
    // mismatch does not hide the others.
    struct Case {
        // Case-sensitive Like on F becomes GLOB: each % turns into *, and a literal *, ? or [ is
        // wrapped in brackets. A numeric column is INTEGER or BIGINT by width only when it has no
        // decimals, and an unknown type letter yields an empty text.
        QString got, want;
    } cases[] = {
        {f.Concat({"a", "b"}), "(a || b)"},
        {c1.Concat({"a", "' '", "b"}), "(a + ' ' + b)"},
        {c1.IfNull("x", "0"), "isnull(x, 0)"},
        {c2.IfNull("x", "0"), "COALESCE(x, 0)"},
        {f.ColumnType("C", 10, 0), "VARCHAR(10)"},
        {f.ColumnType("N", 10, 0), "BIGINT"},
        {f.ColumnType("N", 6, 0), "INTEGER"},
        {f.ColumnType("N", 12, 2), "NUMERIC(12,2)"},
        {f.ColumnType("M", 0, 0), "TEXT"},
        {c2.ColumnType("N", 10, 0), "NUMERIC(10,0)"},
        {c2.ColumnType("D", 0, 0), "TIMESTAMP"},
        {c1.ColumnType("D", 0, 0), "DATETIME"},
        {c1.ColumnType("L", 0, 0), "CHAR(1)"},
        {c2.ColumnType("X", 0, 0), ""},
        {f.Like("name", "%a_b%", false), "(name like '%a_b%')"},
        {f.Like("name", "%a*b?[%", true), "(name GLOB '*a[*]b[?][[]*')"},
        {c2.Like("name", "%Ab%", true), "(name like '%Ab%')"},
        {c1.QuoteIdentifier("a]b"), "[a]]b]"},
        {c2.QuoteIdentifier("a\"b"), "\"a\"\"b\""},
        {c2.CreateIndex("QXCALLSSTAT", "qxcalls", {"stat"}, false),
         "CREATE INDEX QXCALLSSTAT ON qxcalls (stat)"},
        {f.CreateIndex("K", "t", {"a", "b"}, true), "CREATE UNIQUE INDEX K ON t (a, b)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Runs each database test once per backend given at the end of the file.
class DialectOnDatabase : public ::testing::TestWithParam<Backend> {};

// The expressions select the same rows whatever the kind.
TEST_P(DialectOnDatabase, ExpressionsGiveTheSameResults) {
    TestDatabase database(GetParam());
    auto db = database.Connect();
    const TSqlDialect& d = TSqlDialect::ForKind(database.Kind());
    // Column types come from the dialect, so the same table is created on either backend.
    db->ExecSQL(
        QStringLiteral("create table t (name %1, opened %2, n %3)")
            .arg(d.ColumnType("C", 20, 0), d.ColumnType("D", 0, 0), d.ColumnType("N", 6, 0)));
    db->ExecSQL(
        QStringLiteral("insert into t values ('Printer', {ts '2004-03-05 09::07::00'}, 5)"));
    db->ExecSQL(
        QStringLiteral("insert into t values ('printer', {ts '2004-03-06 10::00::00'}, null)"));
    // Runs one query on a fresh statement and returns the first column of the first row, or a null
    // QVariant when there is no row.
    auto one = [&](const QString& sql) {
        THstmt s(*db);
        s.SetSQL(sql);
        s.Execute();
        return s.Fetch() ? s.Column(0) : QVariant();
    };
    // Case-sensitive, so only 'Printer' matches and 'printer' does not.
    EXPECT_EQ(
        one(QStringLiteral("select count(*) from t where %1").arg(d.Like("name", "Print%", true)))
            .toInt(),
        1);
    // UPPER on both rows makes both match.
    EXPECT_EQ(one(QStringLiteral("select count(*) from t where %1")
                      .arg(d.Like("UPPER(name)", "PRINT%", false)))
                  .toInt(),
              2);
    EXPECT_EQ(
        one(QStringLiteral("select %1 from t where n = 5").arg(d.Concat({"name", "'-'", "name"})))
            .toString(),
        "Printer-Printer");
    // With IfNull the null row adds 1, giving 5 + 1 = 6; a plain sum would skip the null and give
    // 5.
    EXPECT_EQ(one(QStringLiteral("select sum(%1) from t").arg(d.IfNull("n", "1"))).toInt(), 6);
    EXPECT_EQ(
        one(QStringLiteral("select %1 from t where n = 5").arg(d.Iif("n > 3", "'big'", "'small'")))
            .toString(),
        "big");
    // One day later the rows are 2004-03-06 09:07 and 2004-03-07 10:00, both after 03-06 09:00;
    // unshifted, only the second would count.
    EXPECT_EQ(one(QStringLiteral("select count(*) from t where %1 > {ts '2004-03-06 09::00::00'}")
                      .arg(d.DatePlusDays("opened", "1")))
                  .toInt(),
              2);
    // Adding 3600 seconds moves the first row to exactly 10:07:00, which >= still counts, and the
    // second row to 11:00.
    EXPECT_EQ(one(QStringLiteral("select count(*) from t where %1 >= {ts '2004-03-05 10::07::00'}")
                      .arg(d.DatePlusSeconds("opened", "3600")))
                  .toInt(),
              2);
    // The current time is later than both 2004 stamps.
    EXPECT_EQ(one(QStringLiteral("select count(*) from t where %1 > opened").arg(d.Now())).toInt(),
              2);
}

INSTANTIATE_TEST_SUITE_P(Backends, DialectOnDatabase,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
