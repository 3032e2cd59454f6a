// The structure check as rules alone, on real data areas of each kind: a
// fresh database, a damaged one with every kind of finding, repairs in both
// directions, the files and stopping at the first finding.
#include "admin/verify/dataverify.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "admin/odbc/schemareader.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/admin/upsize_fixture.h"
#include "tests/admin/verify_fixture.h"

namespace {

// Keeps only "ERROR - " lines, dropping "Fixing ..." and statement lines, so tests can compare
// findings alone when repairs also list progress.
QStringList Findings(const QStringList& lines) {
    QStringList out;
    for (const QString& l : lines)
        if (l.startsWith("ERROR - ")) out << l;
    return out;
}

// Returns "<missing>" rather than failing, so an absent file shows up in the comparison's output.
QString ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<missing>");
}

// Each TEST_P runs once per backend listed in the instantiation at the end.
class DataVerify : public ::testing::TestWithParam<Backend> {
protected:
    // The connection is released before the area it points to. The loop test calls SetUp again for
    // a fresh area per case.
    void SetUp() override {
        db_.reset();
        area_.reset();
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
    }
    // Runs the check; the lines of the run as the progress window got them.
    QStringList Run(const TVerifyOptions& o) {
        RecordingProgress progress;
        TDataVerify verify(*db_, TSqlDialect::ForKind(area_->Kind()), progress);
        // A pinned clock makes the Begin/End headers in the SQL and log files compare exactly.
        verify.Now = [] { return QDateTime(QDate(2026, 5, 4), QTime(9, 30)); };
        verify.Run(o, area_->ConnectString());
        return progress.Errors();
    }
    // codes is pasted into SQL as a quoted, comma-separated list such as "'QXVTEST'". Every other
    // table is unmarked, so only these are checked.
    void Only(const QString& codes) {
        db_->ExecSQL("UPDATE qxddtabl SET uppop = 'N'");
        db_->ExecSQL("UPDATE qxddtabl SET uppop = 'Y' WHERE code IN (" + codes + ")");
    }
    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
    // Records every message box; a test expecting an empty list asserts that no box was shown.
    ui::ScriptedAnswerer answers_;
};

TEST_P(DataVerify, FreshDatabaseHasNoFindings) {
    db_->ExecSQL("UPDATE qxddtabl SET uppop = 'Y'");
    TVerifyOptions o;
    o.definitions = o.references = o.mandatory = true;
    EXPECT_EQ(Run(o), QStringList());
    EXPECT_EQ(answers_.Texts(), QStringList());
}

// Without fixNow nothing is repaired. The SQL file holds only its Begin and End lines, the log
// file wraps every listed line, and the table keeps its 4 rows.
TEST_P(DataVerify, DamagedTableListsEveryFindingAndNoFixChangesNothing) {
    MakeDamagedTable(*db_);
    Only("'QXVTEST'");
    QTemporaryDir dir;
    TVerifyOptions o;
    o.definitions = o.references = o.mandatory = true;
    o.sqlFile = dir.filePath("repair.sql");
    o.logFile = dir.filePath("verify.log");
    const QStringList lines = Run(o);
    EXPECT_EQ(lines, kDefinitionFindings + kRowFindings);
    EXPECT_EQ(ReadFile(o.sqlFile),
              "Begin SQL Log of Database Verify 04/05/2026 09:30:00\n"
              "End SQL Log of Database Verify 04/05/2026 09:30:00\n");
    EXPECT_EQ(ReadFile(o.logFile), "Begin Database Verify 04/05/2026 09:30:00\n" +
                                       lines.join('\n') +
                                       "\nEnd Database Verify 04/05/2026 09:30:00\n");
    EXPECT_EQ(SelectValue(*db_, "select count(*) from qxvtest").toInt(), 4);

    // Nor does listing what the dictionary would be changed for.
    o.fixMethod = 1;
    EXPECT_EQ(Run(o), kDefinitionFindings + kRowFindings);
    EXPECT_EQ(SelectValue(*db_, "select count(*) from qxddflds where tbl = 'QXVTEST'").toInt(), 8);
    EXPECT_EQ(Run(o), kDefinitionFindings + kRowFindings);

    // Halt on error: the first finding ends the run.
    o.haltOnError = true;
    EXPECT_EQ(Run(o), kDefinitionFindings.mid(0, 1));
}

TEST_P(DataVerify, FixingTheDatabaseRepairsEveryDefinitionKeepingRowsAndKey) {
    MakeDamagedTable(*db_);
    Only("'QXVTEST'");
    QTemporaryDir dir;
    TVerifyOptions o;
    o.definitions = o.fixNow = true;
    o.sqlFile = dir.filePath("repair.sql");
    const QStringList lines = Run(o);
    EXPECT_EQ(Findings(lines), kDefinitionFindings);
    for (const char* col : {"AMOUNT", "NOTE", "MAND", "TYPED", "MISSING", "EXTRA"})
        EXPECT_TRUE(lines.contains(QString("Fixing QXVTEST.") + col)) << col;
    EXPECT_EQ(answers_.Texts(), QStringList());
    // the SQL file holds the statements shown in the list
    for (const QString& l : lines)
        if (l.endsWith(';')) EXPECT_TRUE(ReadFile(o.sqlFile).contains(l + "\n")) << l.toStdString();

    // A check run after the repair finds only row findings. The rows and values are kept, and a
    // second A1 row is refused by the database.
    o.fixNow = false;
    o.references = o.mandatory = true;
    EXPECT_EQ(Run(o), kRowFindings);
    EXPECT_EQ(SelectValue(*db_, "select count(*) from qxvtest").toInt(), 4);
    EXPECT_EQ(SelectValue(*db_, "select note from qxvtest where code = 'A3'").toString(), "three");
    EXPECT_EQ(SelectValue(*db_, "select amount from qxvtest where code = 'A3'").toDouble(), 12.5);
    EXPECT_THROW(db_->ExecSQL("insert into qxvtest (code, mand) values ('A1', 'q')"), EOdbcError);
}

TEST_P(DataVerify, FixingTheDictionaryMakesItMatchTheTable) {
    MakeDamagedTable(*db_);
    Only("'QXVTEST'");
    TVerifyOptions o;
    o.definitions = o.fixNow = true;
    o.fixMethod = 1;
    EXPECT_EQ(Findings(Run(o)), kDefinitionFindings);
    o.fixNow = false;
    EXPECT_EQ(Run(o), QStringList());
    EXPECT_EQ(SelectValue(*db_, "select count(*) from qxddflds where tbl = 'QXVTEST'").toInt(), 8);
    EXPECT_EQ(
        SelectValue(*db_, "select field_type from qxddflds where code = 'QXVTESTEXTRA'").toString(),
        "C");
}

// Repairs that would cut, round or fill values are findings instead, and
// the table keeps every value; a dictionary size the dictionary window
// refuses changes no column.
TEST_P(DataVerify, RepairsThatWouldChangeValuesAreFindings) {
    // dictionary and row set up the case, and finding is the line expected. The column's size,
    // scale and nullability are read before and after the run and must not change.
    struct Case {
        const char* name;
        const char* dictionary;  // run on qxddflds first, or null
        const char* row;         // a row added to qxvtest, or null
        QString finding;
        const char* column;  // whose description stays as it was
    } cases[] = {
        {"longer text", nullptr,
         "insert into qxvtest (code, note, mand) values ('A5', 'twenty-five characters xx', 'v')",
         "ERROR - Table QXVTEST : 1 rows hold values of field note that do not fit VARCHAR(20); "
         "the field is left as it is (rows CODE = A5)",
         "note"},
        {"more decimals", "update qxddflds set field_dec = 1 where code = 'QXVTESTAMOUNT'",
         "insert into qxvtest (code, amount, mand) values ('A5', 12.55, 'v')",
         "ERROR - Table QXVTEST : 1 rows hold values of field amount that do not fit "
         "NUMERIC(10,1); the field is left as it is (rows CODE = A5)",
         "amount"},
        {"larger number", "update qxddflds set field_len = 3 where code = 'QXVTESTAMOUNT'", nullptr,
         "ERROR - Table QXVTEST : 1 rows hold values of field amount that do not fit NUMERIC(3,2); "
         "the field is left as it is (rows CODE = A3)",
         "amount"},
        {"blank values", nullptr, "insert into qxvtest (code, mand) values ('A5', null)",
         "ERROR - Table QXVTEST : 1 rows hold no value in field mand; the field is left allowing "
         "blanks (rows CODE = A5)",
         "mand"},
        {"length 0", "update qxddflds set field_len = 0 where code = 'QXVTESTNOTE'", nullptr,
         "ERROR - Data Dictionary length/precision of field note in table QXVTEST cannot be used "
         ": 0,0",
         "note"},
        {"length 300", "update qxddflds set field_len = 300 where code = 'QXVTESTNOTE'", nullptr,
         "ERROR - Data Dictionary length/precision of field note in table QXVTEST cannot be used "
         ": 300,0",
         "note"},
        {"decimals not below the length",
         "update qxddflds set field_len = 2, field_dec = 2 where code = 'QXVTESTAMOUNT'", nullptr,
         "ERROR - Data Dictionary length/precision of field amount in table QXVTEST cannot be "
         "used : 2,2",
         "amount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts over on a fresh area, since cases change both the dictionary and the
        // rows.
        SetUp();
        MakeDamagedTable(*db_);
        Only("'QXVTEST'");
        if (c.dictionary) db_->ExecSQL(c.dictionary);
        if (c.row) db_->ExecSQL(c.row);
        const QStringList before = EveryRow(*db_, "qxvtest", kKeptColumns);
        // A separate schema connection reads the column description, independent of the connection
        // the check uses.
        TODBC reader;
        ASSERT_TRUE(reader.DriverConnect(nullptr, area_->ConnectString()));
        const std::optional<TOdbcColumn> was = reader.FindColumn("qxvtest", c.column);
        ASSERT_TRUE(was);

        TVerifyOptions o;
        o.definitions = o.fixNow = true;
        const QStringList lines = Run(o);
        EXPECT_TRUE(lines.contains(c.finding)) << lines.join('\n').toStdString();
        EXPECT_FALSE(lines.contains(QString("Fixing QXVTEST.") + QString(c.column).toUpper()));
        EXPECT_EQ(EveryRow(*db_, "qxvtest", kKeptColumns), before);
        EXPECT_EQ(answers_.Texts(), QStringList());
        TODBC after;
        ASSERT_TRUE(after.DriverConnect(nullptr, area_->ConnectString()));
        const std::optional<TOdbcColumn> now = after.FindColumn("qxvtest", c.column);
        ASSERT_TRUE(now);
        EXPECT_EQ(now->columnSize, was->columnSize);
        EXPECT_EQ(now->scale, was->scale);
        EXPECT_EQ(now->nullable, was->nullable);
        // Cleared so the next case's check for no boxes starts empty.
        answers_.Clear();
    }
}

// A repair keeps the table's own indexes; a dictionary index that cannot be
// made over the rows is a finding in the list and the log.
TEST_P(DataVerify, RepairKeepsIndexesAndReportsAnIndexThatCannotBeMade) {
    const bool desktop = GetParam() == Backend::Sqlite;
    MakeDamagedTable(*db_);
    Only("'QXVTEST'");
    // Dropping the code index, adding a client index and adding a second A1 row makes the
    // dictionary's code index impossible to build.
    db_->ExecSQL("drop index qxvtestcode");
    db_->ExecSQL("create index qxvtestclient on qxvtest (client)");
    db_->ExecSQL("insert into qxvtest (code, client, mand) values ('A1', 'ACME', 'w')");
    const QStringList indexes = IndexNames(*db_, "qxvtest", desktop);
    ASSERT_EQ(indexes, QStringList{"qxvtestclient"});
    const QStringList before = EveryRow(*db_, "qxvtest", kKeptColumns);

    QTemporaryDir dir;
    TVerifyOptions o;
    o.definitions = o.fixNow = true;
    o.logFile = dir.filePath("verify.log");
    const QStringList lines = Run(o);
    const QString finding =
        "ERROR - Index QXVTESTCODE of table QXVTEST cannot be made : 2 rows share the key CODE "
        "\"A1\"";
    EXPECT_TRUE(lines.contains(finding)) << lines.join('\n').toStdString();
    EXPECT_TRUE(ReadFile(o.logFile).contains(finding + "\n"));
    // The failed index does not stop the other repairs.
    EXPECT_TRUE(lines.contains("Fixing QXVTEST.EXTRA"));
    // The table's own client index survives the rebuild, and no code index is added.
    EXPECT_EQ(IndexNames(*db_, "qxvtest", desktop), indexes);
    EXPECT_EQ(EveryRow(*db_, "qxvtest", kKeptColumns), before);

    // Without the duplicate the index is made.
    db_->ExecSQL("delete from qxvtest where mand = 'w'");
    db_->ExecSQL("alter table qxvtest add column extra2 VARCHAR(5) NULL");
    EXPECT_FALSE(Run(o).contains(finding));
    EXPECT_EQ(IndexNames(*db_, "qxvtest", desktop), (QStringList{"qxvtestclient", "qxvtestcode"}));
}

// A table the dictionary has and the database lacks: one finding, no
// dictionary entry deleted, no box; repairing the database makes it.
TEST_P(DataVerify, AMissingTableIsOneFindingAndRepairingTheDatabaseMakesIt) {
    MakeDamagedTable(*db_);
    Only("'QXVTEST'");
    db_->ExecSQL("drop table qxvtest");
    const QString finding =
        "ERROR - Table defined in data dictionary does not exist in database : QXVTEST";
    TVerifyOptions o;
    o.definitions = o.references = o.mandatory = o.fixNow = true;
    o.fixMethod = 1;
    EXPECT_EQ(Run(o), QStringList{finding});
    EXPECT_EQ(SelectValue(*db_, "select count(*) from qxddflds where tbl = 'QXVTEST'").toInt(), 8);
    EXPECT_EQ(answers_.Texts(), QStringList());

    o.fixMethod = 0;
    const QStringList lines = Run(o);
    EXPECT_EQ(Findings(lines), QStringList{finding});
    EXPECT_TRUE(lines.contains("Fixing QXVTEST"));
    EXPECT_EQ(answers_.Texts(), QStringList());
    o.fixNow = false;
    EXPECT_EQ(Run(o), QStringList());
    EXPECT_EQ(SelectValue(*db_, "select count(*) from qxvtest").toInt(), 0);
}

TEST_P(DataVerify, FileThatCannotBeWrittenEndsTheRun) {
    TVerifyOptions o;
    o.definitions = true;
    o.logFile = "/nonexistent-folder/verify.log";
    // The catch checks that the message names the path, then rethrows so EXPECT_THROW still sees
    // EVerifyFile.
    EXPECT_THROW(
        try { Run(o); } catch (const EVerifyFile& e) {
            EXPECT_TRUE(e.Text().contains("/nonexistent-folder/verify.log"));
            throw;
        },
        EVerifyFile);
}

// Run returns false when the schema connection cannot be made, listing nothing. Every box is
// titled "ODBC Error", and none repeats the password from the connect string.
TEST_P(DataVerify, NoRunWithoutTheSchemaConnection) {
    RecordingProgress progress;
    TDataVerify verify(*db_, TSqlDialect::ForKind(area_->Kind()), progress);
    TVerifyOptions o;
    o.definitions = true;
    EXPECT_FALSE(verify.Run(o, "DSN=QxNoSuchSource;UID=ADMIN;PWD=s3cret"));
    EXPECT_EQ(progress.lines, QStringList());
    ASSERT_FALSE(answers_.Records().isEmpty());
    for (const ui::Message& m : answers_.Records()) {
        EXPECT_EQ(m.title, "ODBC Error");
        EXPECT_FALSE(m.text.contains("s3cret"));
    }
}

// PostgreSQL refuses to turn text that is not a number into a number: the
// box, the statement listed and the run going on with the next finding.
TEST(DataVerifyPostgres, RefusedRepairIsShownAndTheRunGoesOn) {
    TestDataArea area(Backend::Postgres);
    auto db = area.Connect();
    MakeDamagedTable(*db);
    db->ExecSQL("update qxddtabl set uppop = 'N' where code <> 'QXVTEST'");
    // Making note numeric asks PostgreSQL to cast text such as "three", which it refuses. The run
    // shows the box, lists the statement, still fixes EXTRA, and keeps the value.
    db->ExecSQL("update qxddflds set field_type = 'N', field_dec = 0 where code = 'QXVTESTNOTE'");
    ui::ScriptedAnswerer answers;
    RecordingProgress progress;
    TDataVerify verify(*db, TSqlDialect::ForKind("C2"), progress);
    TVerifyOptions o;
    o.definitions = o.fixNow = true;
    ASSERT_TRUE(verify.Run(o, area.ConnectString()));
    const QStringList lines = progress.Errors();
    EXPECT_TRUE(
        lines.contains("ALTER TABLE qxvtest ALTER COLUMN note TYPE NUMERIC(20,0) USING "
                       "note::NUMERIC(20,0);"));
    EXPECT_TRUE(lines.contains("Fixing QXVTEST.EXTRA"));
    ASSERT_FALSE(answers.Records().isEmpty());
    EXPECT_EQ(answers.Records().first().title, "ODBC Error");
    EXPECT_EQ(SelectValue(*db, "select note from qxvtest where code = 'A3'").toString(), "three");
}

// Test names carry the backend's NameOf text.
INSTANTIATE_TEST_SUITE_P(Backends, DataVerify,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
