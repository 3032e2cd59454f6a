// quenadmin run as an administrator starts it, as a program of its own: its
// windows driven with keys and the mouse from outside, and the program
// killed (kill -9) in the middle of what it does.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "platform/odbc/errors.h"
#include "platform/odbc/selectvalue.h"
#include "tests/admin/verify_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/testapp.h"
#include "tests/support/waiting.h"
#include "tests/support/windowdriver.h"

namespace {

QString ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class Installed : public InstalledProgram {
public:
    explicit Installed(Backend b) : InstalledProgram(b, "quenadmin", "QxAdminProc") {
        TestApplication();
        QDir().mkpath(Installation().FilePath("tmp"));
        Environment().insert("QT_QPA_PLATFORM", "offscreen");
        Environment().insert("TMPDIR", Installation().FilePath("tmp"));
    }
};

class QuenadminProcess : public ::testing::TestWithParam<Backend> {};

// Verify with "Fix Database to match Data Dictionary" and Fix now, killed
// once the first repair has begun: the table keeps every row and every
// index it had.
TEST_P(QuenadminProcess, ARepairKilledHalfwayLeavesRowsAndIndexes) {
    const bool desktop = GetParam() == Backend::Sqlite;
    Installed q(GetParam());
    THdbc& db = q.Db();
    MakeDamagedTable(db);
    db.ExecSQL("UPDATE qxddtabl SET uppop = CASE WHEN code = 'QXVTEST' THEN 'Y' ELSE 'N' END");
    // Enough rows that the repair takes a while.
    db.ExecSQL(desktop ? "insert into qxvtest (code, note, mand) with recursive n(i) as (select "
                         "1 union all select i + 1 from n where i < 300000) select 'K' || i, "
                         "'note ' || i, 'm' from n"
                       : "insert into qxvtest (code, note, mand) select 'K' || i, 'note ' || "
                         "i, 'm' from generate_series(1, 300000) i");
    db.ExecSQL("create index qxvtestnote on qxvtest (note)");
    const QStringList indexes = IndexNames(db, "qxvtest", desktop);
    const QStringList before = EveryRow(db, "qxvtest", kKeptColumns);

    QTemporaryDir dir;
    const QString log = dir.filePath("verify.log");
    DriveWindows(q.Environment(), dir.filePath("steps"),
                 {"menu VerifyDatabase1", "click cbFixOption0", "tick cbFixNow",
                  "type cblogfile " + log, "click Button1"});
    auto run = q.Start({"Main", "ADMIN", q.Area().AdminPassword()});
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(log).contains("Fixing QXVTEST."); }, 60000))
        << run->readAll().toStdString() << ReadFile(log).toStdString();
    if (desktop) {
        QThread::msleep(50);
    } else {  // killed inside a repair's transaction, its changes to the table made
        ASSERT_TRUE(WaitUntil([&] {
            return SelectValue(db,
                               "select count(*) from pg_locks l join pg_class c on c.oid = "
                               "l.relation where c.relname = 'qxvtest' and l.mode = "
                               "'AccessExclusiveLock' and l.granted and l.pid <> "
                               "pg_backend_pid()")
                       .toInt() > 0;
        }));
    }
    ::kill(static_cast<pid_t>(run->processId()), SIGKILL);
    ASSERT_TRUE(run->waitForFinished(10000));
    const QString output = QString::fromUtf8(run->readAll());
    ASSERT_EQ(run->exitStatus(), QProcess::CrashExit) << "the repair ended before it was killed";
    EXPECT_TRUE(output.contains("windowdriver: does click Button1")) << output.toStdString();
    EXPECT_FALSE(ReadFile(log).contains("End Database Verify"));

    EXPECT_EQ(IndexNames(db, "qxvtest", desktop).join(", ").toStdString(),
              indexes.join(", ").toStdString());
    EXPECT_TRUE(EveryRow(db, "qxvtest", kKeptColumns) == before) << "rows were lost or changed";
    // The unique index still holds.
    EXPECT_THROW(db.ExecSQL("insert into qxvtest (code, mand) values ('K1', 'q')"), EOdbcError);
}

INSTANTIATE_TEST_SUITE_P(Backends, QuenadminProcess,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
