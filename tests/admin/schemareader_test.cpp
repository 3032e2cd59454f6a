// The direct schema reader on real databases of each kind: column
// descriptions in the check's terms, its cache, refreshing after a change,
// and connecting with awkward passwords and with a data source's own login.
#include "admin/odbc/schemareader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"
#include "tests/support/backends.h"
#include "tests/support/installation.h"
#include "tests/support/odbcenv.h"

namespace {

// Runs once per backend. Each test gets a fresh database holding the five-column qxrdr table, a
// direct connection db_ for changing the schema behind the reader's back, and reader_ connected
// through the database's connect string. answers_ records any boxes the reader raises.
class SchemaReader : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(GetParam());
        db_ = database_->Connect();
        // The columns cover a timestamp, a sized character column, a numeric with scale, an
        // integer and a text column, each either nullable or not.
        db_->ExecSQL(
            "create table qxrdr (stamp TIMESTAMP NULL, name VARCHAR(40) NOT NULL, "
            "amount NUMERIC(10,2) NULL, whole INTEGER NOT NULL, memo TEXT NULL)");
        // Connecting with no parent window here means every test starts from a connected reader; a
        // failure skips the test body.
        ASSERT_TRUE(reader_.DriverConnect(nullptr, database_->ConnectString()));
    }
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<THdbc> db_;
    ui::ScriptedAnswerer answers_;
    TODBC reader_;
};

TEST_P(SchemaReader, DescribesDeclaredTypesInTheCheckTerms) {
    // One row per column: type and size use -1 to skip their check, scale uses nullptr to skip it,
    // and nullable is compared as text, "1" for NULL and "0" for NOT NULL.
    struct Case {
        const char* column;
        int type;
        int size;  // -1: not checked
        const char* scale;
        const char* nullable;
    } cases[] = {
        {"stamp", 11, -1, nullptr, "1"},
        {"name", 1, 40, nullptr, "0"},
        {"amount", 2, 10, "2", "1"},
        {"whole", -1, -1, nullptr, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const std::optional<TOdbcColumn> col = reader_.FindColumn("qxrdr", c.column);
        ASSERT_TRUE(col);
        // For whole, the type only has to differ from 1 and 2, so any integer code a backend
        // reports passes.
        if (c.type >= 0) EXPECT_EQ(col->dataType, c.type);
        // whole numbers are neither character nor numeric: they pass the type step
        if (c.type < 0) {
            EXPECT_NE(col->dataType, 1);
            EXPECT_NE(col->dataType, 2);
        }
        if (c.size >= 0) EXPECT_EQ(col->columnSize, c.size);
        if (c.scale) EXPECT_EQ(col->scale, c.scale);
        EXPECT_EQ(col->nullable, c.nullable);
    }
    EXPECT_TRUE(answers_.Records().isEmpty());
}

TEST_P(SchemaReader, CacheMatchesAnyCaseAndMissingTablesDescribeNothing) {
    // Table names match regardless of case: "QXRDR" finds qxrdr, and index 1 gives name, the
    // second declared column, so indexes count from zero.
    EXPECT_EQ(reader_.ColumnCount("QXRDR"), 5);
    EXPECT_EQ(reader_.ColumnName("QXRDR", 1).toLower(), "name");
    // the same entry: a column added behind the reader's back is not seen
    db_->ExecSQL("alter table qxrdr add column extra INTEGER NULL");
    EXPECT_EQ(reader_.ColumnCount("qxrdr"), 5);
    // Column names also match regardless of case, and an unknown column gives an empty optional
    // without failing.
    EXPECT_TRUE(reader_.FindColumn("QxRdr", "NAME"));
    EXPECT_FALSE(reader_.FindColumn("qxrdr", "nosuch"));

    // A missing table gives -1 for its count, an empty name for any index and no column. These
    // lookups raise at least one box, and every box is titled "ODBC Error".
    EXPECT_EQ(reader_.ColumnCount("qxmissing"), -1);
    EXPECT_EQ(reader_.ColumnName("qxmissing", 0), "");
    EXPECT_FALSE(reader_.FindColumn("qxmissing", "name"));
    ASSERT_FALSE(answers_.Records().isEmpty());
    for (const ui::Message& m : answers_.Records()) EXPECT_EQ(m.title, "ODBC Error");
}

// A view whose every row fails when read: it is described all the same, so
// describing reads no row. A missing table is quietly no table for HasTable.
TEST_P(SchemaReader, DescribesWithoutReadingRows) {
    // Each backend needs its own way to fail only when a row is read: on PostgreSQL a function
    // that raises, elsewhere abs of the smallest 64-bit integer, which overflows.
    if (GetParam() == Backend::Postgres) {
        db_->ExecSQL(
            "create function qxfails() returns integer language plpgsql as "
            "$$begin raise exception 'row read'; end$$");
        db_->ExecSQL("create view qxrows as select qxfails() as failing, 'x' as name");
    } else {
        db_->ExecSQL(
            "create view qxrows as select abs(-9223372036854775807 - 1) as failing, 'x' as name");
    }
    // Reading the view through the reader fails, which proves the view fails on read; its boxes
    // are cleared so the final check sees only what HasTable and ColumnCount raise.
    EXPECT_FALSE(reader_.ExecSQL("select * from qxrows"));
    answers_.Clear();
    EXPECT_TRUE(reader_.HasTable("qxrows"));
    EXPECT_EQ(reader_.ColumnCount("qxrows"), 2);
    EXPECT_FALSE(reader_.HasTable("qxmissing"));
    EXPECT_EQ(answers_.Texts(), QStringList());
}

TEST_P(SchemaReader, ExecAndRefreshSeesTheChangedTable) {
    ASSERT_EQ(reader_.ColumnCount("qxrdr"), 5);
    // ExecAndRefresh runs the statement and then reloads the named table's cache entry, even when
    // the name is given in upper case. That is why this added column is seen, unlike the column
    // altered in through db_ in the cache test.
    EXPECT_TRUE(
        reader_.ExecAndRefresh("ALTER TABLE qxrdr ADD COLUMN added VARCHAR(12) NULL", "QXRDR"))
        << answers_.Texts().join('\n').toStdString();
    EXPECT_EQ(reader_.ColumnCount("qxrdr"), 6);
    const std::optional<TOdbcColumn> added = reader_.FindColumn("qxrdr", "ADDED");
    ASSERT_TRUE(added);
    // VARCHAR(12) is described as type 1 with size 12, the same codes that name gets in the
    // description test.
    EXPECT_EQ(added->dataType, 1);
    EXPECT_EQ(added->columnSize, 12);
    // a refused statement: its box, false, the cache as it was
    EXPECT_FALSE(reader_.ExecAndRefresh("ALTER TABLE qxrdr ADD COLUMN added INTEGER", "qxrdr"));
    EXPECT_FALSE(answers_.Records().isEmpty());
    EXPECT_EQ(reader_.ColumnCount("qxrdr"), 6);
}

TEST_P(SchemaReader, PasswordIsBracedAndNeverShown) {
    // Unbraced, this password would point the connection at another database.
    const QString other = QDir(database_->Dir()).filePath("other.db");
    // The password holds a closing brace, a semicolon and a Database key naming other.db; the test
    // passes only if the driver takes it whole as the password.
    const QString password = "p}w;Database=" + other + ";x";
    TODBC reader;
    ASSERT_TRUE(reader.DriverConnect(
        nullptr,
        TODBC::LoginConnectString("unused", "ADMIN", password, database_->ConnectString())));
    EXPECT_EQ(reader.ColumnCount("qxrdr"), 5);
    // Had the password been split, the driver would have opened other.db; its absence, together
    // with the five columns of qxrdr, shows the intended database was used.
    EXPECT_FALSE(QFile::exists(other));
    // A failing statement forces an error box so its text can be checked for any part of the
    // password.
    EXPECT_FALSE(reader.ExecSQL("select * from qxmissing"));
    for (const ui::Message& m : answers_.Records()) EXPECT_FALSE(m.text.contains("p}w"));
}

TEST_P(SchemaReader, DataSourceNamingItsLoginConnectsWithIt) {
    // On PostgreSQL the connect string built for the data source carries neither a UID key nor the
    // given password, so the connection depends on the login the data source names; on SQLite only
    // the connection itself is checked.
    TestInstallation install(*database_, "QxReader");
    const QString cs = TODBC::LoginConnectString(install.Dsn(), "ADMIN", "secret");
    if (GetParam() == Backend::Postgres) EXPECT_FALSE(cs.contains("UID="));
    EXPECT_FALSE(cs.contains("secret") && GetParam() == Backend::Postgres);
    TODBC reader;
    ASSERT_TRUE(reader.DriverConnect(nullptr, cs));
    EXPECT_EQ(reader.ColumnCount("qxrdr"), 5);
}

TEST(SchemaReaderPostgres, SuccessWithInformationFailsAndShowsItsMessage) {
    TestDatabase database(Backend::Postgres);
    ui::ScriptedAnswerer answers;
    TODBC reader;
    ASSERT_TRUE(reader.DriverConnect(nullptr, database.ConnectString()));
    // A statement that succeeds with information, here a notice, is still reported as false and
    // its message shown; the plain select afterwards succeeds, so the reader is not left in a
    // failed state.
    EXPECT_FALSE(reader.ExecSQL("DO $$BEGIN RAISE NOTICE 'look here'; END$$"));
    ASSERT_FALSE(answers.Records().isEmpty());
    EXPECT_TRUE(answers.Texts().join('\n').contains("look here"));
    EXPECT_TRUE(reader.ExecSQL("select 1"));
}

// Each backend becomes its own test instance, named by NameOf.
INSTANTIATE_TEST_SUITE_P(Backends, SchemaReader,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
