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

QStringList Findings(const QStringList& lines) {
    QStringList out;
    for (const QString& l : lines)
        if (l.startsWith("ERROR - ")) out << l;
    return out;
}

QString ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<missing>");
}

class DataVerify : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
    }
    // Runs the check; the lines of the run as the progress window got them.
    QStringList Run(const TVerifyOptions& o) {
        RecordingProgress progress;
        TDataVerify verify(*db_, TSqlDialect::ForKind(area_->Kind()), progress);
        verify.Now = [] { return QDateTime(QDate(2026, 5, 4), QTime(9, 30)); };
        verify.Run(o, area_->ConnectString());
        return progress.Errors();
    }
    void Only(const QString& codes) {
        db_->ExecSQL("UPDATE qxddtabl SET uppop = 'N'");
        db_->ExecSQL("UPDATE qxddtabl SET uppop = 'Y' WHERE code IN (" + codes + ")");
    }
    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
    ui::ScriptedAnswerer answers_;
};

TEST_P(DataVerify, FreshDatabaseHasNoFindings) {
    db_->ExecSQL("UPDATE qxddtabl SET uppop = 'Y'");
    TVerifyOptions o;
    o.definitions = o.references = o.mandatory = true;
    EXPECT_EQ(Run(o), QStringList());
    EXPECT_EQ(answers_.Texts(), QStringList());
}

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

TEST_P(DataVerify, FileThatCannotBeWrittenEndsTheRun) {
    TVerifyOptions o;
    o.definitions = true;
    o.logFile = "/nonexistent-folder/verify.log";
    EXPECT_THROW(
        try { Run(o); } catch (const EVerifyFile& e) {
            EXPECT_TRUE(e.Text().contains("/nonexistent-folder/verify.log"));
            throw;
        },
        EVerifyFile);
}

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

INSTANTIATE_TEST_SUITE_P(Backends, DataVerify,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
