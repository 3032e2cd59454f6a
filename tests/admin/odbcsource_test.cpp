// Reading an ODBC source as import records: tables and views listed with
// their owner, names with blanks and quotes, long values whole, NULLs,
// and the rows imported into a table of ours.
#include <gtest/gtest.h>

#include "admin/importexport/importrun.h"
#include "admin/importexport/importsource.h"
#include "admin/importexport/odbcsourcereader.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/backends.h"

namespace {

// Runs once per backend through the instantiation below.
class OdbcSource : public ::testing::TestWithParam<Backend> {};

TEST_P(OdbcSource, OddNamesViewsAndLongValuesReadWhole) {
    TestDatabase source(GetParam());
    auto db = source.Connect();
    const bool pg = GetParam() == Backend::Postgres;
    // On Postgres the objects go in schema src so the listing must show the owner; on SQLite there
    // is no owner.
    if (pg) db->ExecSQL("create schema src");
    const QString owner = pg ? "src." : "";
    // In SQL the doubled quotes make the name call "list", with a blank and two quotes.
    db->ExecSQL("create table " + owner + "\"call \"\"list\"\"\" (num integer, descr text)");
    // 2000 'y's plus one non-ASCII character: the value must come back whole, the last character
    // included.
    const QString longText = QString(2000, u'y') + QString::fromUtf8("é");
    Exec(*db, "insert into " + owner + "\"call \"\"list\"\"\" values (1, :d)", {{"d", longText}});
    db->ExecSQL("insert into " + owner + "\"call \"\"list\"\"\" values (2, null)");
    db->ExecSQL("create view " + owner + "longcalls as select num from " + owner +
                "\"call \"\"list\"\"\" where num = 1");

    const QList<TSourceTable> tables = ListSourceTables(*db);
    QStringList names;
    for (const auto& t : tables) names << t.Display();
    // Display joins owner and name without quoting.
    const QString table = pg ? "src.call \"list\"" : "call \"list\"";
    EXPECT_TRUE(names.contains(table)) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains(pg ? "src.longcalls" : "longcalls"));

    // names was built from tables in order, so the indexes match.
    const TSourceTable odd = tables[names.indexOf(table)];
    {
        // The scope closes this reader before the import opens its own.
        TOdbcSourceReader r(*db, odd);
        ASSERT_EQ(r.FieldCount(), 2);
        EXPECT_EQ(r.Fields()[1].name, "descr");
        ASSERT_TRUE(r.Next());
        EXPECT_EQ(r.Text(1), longText);
        ASSERT_TRUE(r.Next());
        EXPECT_TRUE(r.IsNull(1));
        EXPECT_FALSE(r.Next());
    }

    // The rows go into a table of ours like any other source's.
    db->ExecSQL("create table target (id integer primary key, descr text)");
    TImportSetting s;
    s.columns[0].field = "id";
    s.columns[1].field = "descr";
    // The import starts at the second source row, so only row 2 arrives, with a NULL descr.
    s.startingLine = 2;
    TImportRun run(*db, "target", ImportFieldsOf(*db, "target"), s);
    TTableImportSource rows(std::make_unique<TOdbcSourceReader>(*db, odd));
    run.Execute(rows);
    EXPECT_EQ(run.Imported(), 1);
    EXPECT_EQ(run.Estimate(), 100);  // the source gives no row count
    EXPECT_EQ(SelectValue(*db, "select id from target").toInt(), 2);

    // An empty owner and an unknown name make the reader's constructor throw.
    EXPECT_THROW(TOdbcSourceReader(*db, {QString(), "no such table"}), ETableRead);
}

INSTANTIATE_TEST_SUITE_P(Backends, OdbcSource,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
