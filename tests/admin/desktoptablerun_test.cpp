/*
 * Tests the desktop table run in its Pack, Zap and Reindex modes on a SQLite data area, comparing
 * the progress lines with expected lists and checking the rows, indexes and file size left.
 * DesktopArea builds an area where only some dictionary rows are flagged (uppop 'Y'), including
 * one code that is not a table name and one that names no table. Value, Rows, IndexesOf and
 * DictionaryIndexes read results back after each run. The tests cover a normal run, a table locked
 * by another writer, a login lock held by another program, and the count in the Zap question.
 */
#include "admin/shell/desktoptablerun.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "framework/login/loginlock.h"
#include "framework/schema/dictionary.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "tests/admin/upsize_fixture.h"
#include "tests/admin/verify_fixture.h"
#include "tests/support/dataarea.h"
#include "tests/support/testapp.h"

namespace {

// Binds one parameter only when one is given. Returns the first column of the first row, or an
// invalid QVariant when there is no row.
QVariant Value(THdbc& db, const QString& sql, const QString& param = QString()) {
    THstmt st(db);
    st.SetSQL(sql);
    if (!param.isNull()) st.Param(0) = param;
    st.Execute();
    return st.Fetch() ? st.Column(0) : QVariant();
}

// The table name is placed into the SQL text, so it must be a plain identifier.
int Rows(THdbc& db, const QString& table) {
    return Value(db, QStringLiteral("select count(*) from ") + table).toInt();
}

// The table's SQLite indexes that have a statement, upper case.
QSet<QString> IndexesOf(THdbc& db, const QString& table) {
    // "sql is not null" leaves out SQLite's automatic indexes, which have no statement. nocase
    // lets upper-case dictionary codes match the table names.
    THstmt st(db);
    st.SetSQL(
        QStringLiteral("select name from sqlite_master where type = 'index' and tbl_name = ? "
                       "collate nocase and sql is not null"));
    st.Param(0) = table;
    st.Execute();
    QSet<QString> names;
    while (st.Fetch()) names.insert(st.Column(0).toString().toUpper());
    return names;
}

// Upper-cased so the set compares directly with IndexesOf.
QSet<QString> DictionaryIndexes(THdbc& db, const QString& table) {
    QSet<QString> names;
    for (const TDictIndex& i : TDictionary::LoadFromDatabase(db).Indexes(table))
        names.insert(i.name.toUpper());
    return names;
}

// A desktop data area with these tables flagged: QXACTTYP with many
// deleted rows and an index the dictionary does not know, a code that is no
// name, a code that names no table, the dictionary table and QXSEVRTP.
class DesktopArea {
public:
    // Setup order matters: every flag is cleared first, then the two bad rows are added flagged,
    // then three real tables are flagged. This gives five flagged rows. The 4000 inserted rows
    // carry 400 hex characters each, about 1.6 MB, and are deleted again so the file keeps their
    // free pages for a Pack to reclaim. qxacttyp_old is an index the dictionary does not list.
    DesktopArea() : area_(Backend::Sqlite) {
        TestApplication();
        db_ = area_.Connect();
        THdbc& db = *db_;
        db.ExecSQL("update qxddtabl set uppop = 'N'");
        db.ExecSQL(
            "insert into qxddtabl (code, tabldesc, type, isdetail, uppop) values "
            "('QX-BAD', 'Bad code', 'D', 'F', 'Y'), ('QXNOSUCH', 'No such table', 'D', 'F', 'Y')");
        db.ExecSQL(
            "update qxddtabl set uppop = 'Y' where code in ('QXACTTYP', 'QXDDTABL', 'QXSEVRTP')");
        db.ExecSQL(
            "insert into qxacttyp (code, actdesc, sysact) with recursive n(i) as (select 1 union "
            "all select i + 1 from n where i < 4000) select 'Z' || i, hex(randomblob(200)), 'F' "
            "from n");
        db.ExecSQL("delete from qxacttyp where code like 'Z%'");
        db.ExecSQL("create index qxacttyp_old on qxacttyp (actdesc)");
        // Written back from the log: the file holds the deleted rows' pages.
        Value(db, "pragma wal_checkpoint(TRUNCATE)");
        // Kept so FileSize can measure the database file after the connection closes.
        file_ = db.DatabaseName();
    }
    THdbc& Db() { return *db_; }
    qint64 FileSize() const { return QFileInfo(file_).size(); }

private:
    TestDataArea area_;
    std::unique_ptr<THdbc> db_;
    QString file_;
};

struct ModeCase {
    const char* operation;
    const char* verb;      // "Packing", "Zapping" or none
    const char* finished;  // the closing line or none
};

// Reindex reports no per-table line and no closing line, so only the open errors are expected for
// it.
const ModeCase kModes[] = {
    {"Pack", "Packing", "Finished packing tables"},
    {"Zap", "Zapping", "Finished zapping tables"},
    {"Reindex", nullptr, nullptr},
};

// Each mode gets a fresh area. In the expected list, the tables go in code order: QX-BAD,
// QXACTTYP, QXNOSUCH, QXSEVRTP. The two bad codes are reported and then skipped. Only a Pack then
// also handles the dictionary table, last.
TEST(DesktopTableRun, EachModeWorksOnTheFlaggedTablesInCodeOrder) {
    for (const ModeCase& m : kModes) {
        SCOPED_TRACE(m.operation);
        DesktopArea area;
        THdbc& db = area.Db();
        const int actions = Rows(db, "qxacttyp");
        const int severities = Rows(db, "qxsevrtp");
        const int dictionary = Rows(db, "qxddtabl");
        ASSERT_GT(actions, 0);
        ASSERT_GT(severities, 0);
        const qint64 sizeBefore = area.FileSize();

        RecordingProgress progress;
        TDesktopTableRun run(db, progress);
        run.Operation = m.operation;
        run.Run();

        QStringList expected{
            "Could not open table Bad code - Invalid table or column name: \"QX-BAD\""};
        if (m.verb) expected << QStringLiteral("%1 table Action Types...").arg(m.verb);
        expected << "Could not open table No such table - no such table: QXNOSUCH";
        if (m.verb) expected << QStringLiteral("%1 table Severity Types...").arg(m.verb);
        if (QLatin1String(m.operation) == QLatin1String("Pack"))
            expected << "Packing table Data Dictionary Tables...";
        if (m.finished) expected << m.finished;
        // Joined into one string so a mismatch prints the whole sequence.
        EXPECT_EQ(progress.Errors().join("\n").toStdString(), expected.join("\n").toStdString());
        EXPECT_EQ(progress.lines.last(), "finish");

        // A Pack closes the logged-in connection.
        EXPECT_EQ(db.Connected(), QLatin1String(m.operation) != QLatin1String("Pack"));
        // Reconnects for the checks, since a Pack has closed the connection.
        db.Connect();
        for (const char* table : {"QXACTTYP", "QXSEVRTP", "QXDDTABL"}) {
            SCOPED_TRACE(table);
            // After any mode each table's indexes equal the dictionary's, so qxacttyp_old is gone
            // and the index set is not empty.
            EXPECT_EQ(IndexesOf(db, table), DictionaryIndexes(db, table));
            EXPECT_FALSE(IndexesOf(db, table).isEmpty());
        }
        const bool zap = QLatin1String(m.operation) == QLatin1String("Zap");
        EXPECT_EQ(Rows(db, "qxacttyp"), zap ? 0 : actions);
        EXPECT_EQ(Rows(db, "qxsevrtp"), zap ? 0 : severities);
        EXPECT_EQ(Rows(db, "qxddtabl"), dictionary);
        if (QLatin1String(m.operation) == QLatin1String("Pack"))
            EXPECT_LT(area.FileSize(), sizeBefore - 500000);
    }
}

// Only QXACTTYP is flagged, and the writer's open transaction locks the whole file. Every mode
// must fail to open the table and leave it as it was, down to the extra index.
TEST(DesktopTableRun, ATableTheRunCannotLockKeepsItsIndexesAndRows) {
    for (const ModeCase& m : kModes) {
        SCOPED_TRACE(m.operation);
        DesktopArea area;
        THdbc& db = area.Db();
        db.ExecSQL("update qxddtabl set uppop = case when code = 'QXACTTYP' then 'Y' else 'N' end");
        const QSet<QString> indexes = IndexesOf(db, "QXACTTYP");
        const int actions = Rows(db, "qxacttyp");
        // Another program writing: SQLite locks the whole file.
        THdbc writer;
        // The writer copies the connect string before the timeout is shortened, so only the run's
        // connection gives up after 300.
        writer.ConnectString = db.ConnectString;
        // The run waits for the lock as long as its data source says.
        db.ConnectString.replace("Timeout=5000", "Timeout=300");
        writer.Connect();
        writer.StartTransact();
        writer.ExecSQL("update qxsevrtp set rating = rating");

        RecordingProgress progress;
        TDesktopTableRun run(db, progress);
        run.Operation = m.operation;
        run.Run();
        // Rolled back after the run, so the writer leaves no change of its own to check against.
        writer.Rollback();

        const QStringList errors = progress.Errors();
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_TRUE(errors[0].startsWith("Could not open table Action Types - "))
            << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains("locked")) << errors[0].toStdString();
        // Only a Pack also reports that the data file could not be packed; the message can sit
        // anywhere in the list.
        if (QLatin1String(m.operation) == QLatin1String("Pack"))
            EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const QString& e) {
                return e.startsWith("Could not pack the data file - ");
            })) << errors.join("|").toStdString();
        db.Connect();
        EXPECT_EQ(IndexesOf(db, "QXACTTYP"), indexes);
        EXPECT_TRUE(indexes.contains("QXACTTYP_OLD"));
        EXPECT_EQ(Rows(db, "qxacttyp"), actions);
    }
}

// Another program logged in to the area (its login lock held) may be
// reading any table: no table is opened, every row and index stays; once it
// has logged out the run goes through.
TEST(DesktopTableRun, RefusedWhileAnotherProgramIsLoggedIn) {
    for (const ModeCase& m : kModes) {
        SCOPED_TRACE(m.operation);
        DesktopArea area;
        THdbc& db = area.Db();
        db.ExecSQL("update qxddtabl set uppop = case when code = 'QXACTTYP' then 'Y' else 'N' end");
        // Takes a login lock on its own connection, and StoreLockSpec files it under ADMIN, which
        // is why the refusal names ADMIN.
        TLoginLock other;
        StoreLockSpec(db, "ADMIN", other.TakeLock(db, "F"));
        const QSet<QString> indexes = IndexesOf(db, "QXACTTYP");
        // A full snapshot, so any changed, lost or added row shows up.
        const QStringList rows = EveryRow(db, "qxacttyp", {"code", "actdesc", "sysact"});

        RecordingProgress progress;
        TDesktopTableRun run(db, progress);
        run.Operation = m.operation;
        run.Run();
        const QString refused =
            "Could not open table Action Types - the data area is in use by another program "
            "(logged in: ADMIN)";
        QStringList expected{refused};
        if (QLatin1String(m.operation) == QLatin1String("Pack"))
            expected << "Could not pack the data file - the data area is in use by another "
                        "program (logged in: ADMIN)";
        if (m.finished) expected << m.finished;
        EXPECT_EQ(progress.Errors(), expected);
        db.Connect();
        EXPECT_EQ(IndexesOf(db, "QXACTTYP"), indexes);
        EXPECT_EQ(EveryRow(db, "qxacttyp", {"code", "actdesc", "sysact"}), rows);

        // With the lock released, a second run on the same area is not refused, and the index set
        // is rebuilt to the dictionary's, dropping qxacttyp_old.
        other.ReleaseLock(db);
        RecordingProgress again;
        TDesktopTableRun after(db, again);
        after.Operation = m.operation;
        after.Run();
        EXPECT_FALSE(again.Errors().contains(refused));
        db.Connect();
        EXPECT_EQ(IndexesOf(db, "QXACTTYP"), DictionaryIndexes(db, "QXACTTYP"));
    }
}

// Five rows are flagged: QX-BAD, QXNOSUCH, QXACTTYP, QXDDTABL and QXSEVRTP. The Zap question
// counts 4, leaving out only the dictionary table, while the two bad codes are still counted.
TEST(DesktopTableRun, TheZapQuestionCountsTheTablesAZapEmpties) {
    DesktopArea area;
    RecordingProgress progress;
    TDesktopTableRun run(area.Db(), progress);
    run.Operation = "Zap";
    // The dictionary table is flagged but never zapped.
    EXPECT_EQ(run.ZapQuestion(), "Zap 4 tables? All their rows will be deleted.");
    run.Operation = "Pack";
    EXPECT_EQ(run.FlaggedCount(), 5);
}

}  // namespace
