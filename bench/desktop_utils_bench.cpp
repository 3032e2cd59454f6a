// Reindex and Pack of every table of a desktop data area with 100,000 calls
// and 300,000 actions (a tenth of the calls' actions deleted), beside
// SQLite's own REINDEX and VACUUM (the sqlite3 program) on a copy of the same
// file. Each figure is the best of three runs.
//
//   bench_desktop_utils_bench [calls]     (default: 100000, three actions each)
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>

#include "admin/shell/desktoptablerun.h"
#include "bench/besttime.h"
#include "bench/callrows.h"
#include "bench/quietprogress.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "tests/support/dataarea.h"

namespace {

void Checkpoint(THdbc& db) {
    THstmt st(db);
    st.SetSQL(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    st.Execute();
}

double RunAll(THdbc& db, const char* operation) {
    return BestMillis(3, [&] {
        db.Connect();
        QuietProgress progress;
        TDesktopTableRun run(db, progress);
        run.Operation = QLatin1String(operation);
        run.Run();
        for (const QString& e : progress.errors)
            if (e.startsWith(QLatin1String("Could not")))
                std::fprintf(stderr, "%s\n", e.toUtf8().constData());
    });
}

double Sqlite3(const QString& file, const char* statement) {
    return BestMillis(3, [&] {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {file, QLatin1String(statement)});
        p.waitForFinished(-1);
        if (p.exitCode() != 0)
            std::fprintf(stderr, "sqlite3: %s\n", p.readAllStandardError().constData());
    });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int calls = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    if (calls <= 0) {
        std::printf("usage: bench_desktop_utils_bench [calls]   (default 100000)\n");
        return 2;
    }
    TestDataArea area(Backend::Sqlite);
    auto db = area.Connect();
    FillCalls(*db, calls, 3);
    db->ExecSQL(QStringLiteral("delete from qxaction where callnumber % 10 = 0"));
    db->ExecSQL(QStringLiteral("update qxddtabl set uppop = 'Y'"));
    Checkpoint(*db);
    const QString file = db->DatabaseName();
    const QString copy = area.Dir() + QStringLiteral("/copy.db");
    QFile::copy(file, copy);
    std::printf("data area: %d calls, %d actions, %.1f MB\n", calls, calls * 3,
                QFileInfo(file).size() / 1e6);

    const double ours = RunAll(*db, "Reindex");
    const double theirs = Sqlite3(copy, "REINDEX");
    std::printf(
        "Reindex every table: %8.0f ms   sqlite3 REINDEX: %8.0f ms   ratio %.2f (goal <= 1.5)\n",
        ours, theirs, ours / theirs);
    const double pack = RunAll(*db, "Pack");
    const double vacuum = Sqlite3(copy, "VACUUM");
    std::printf(
        "Pack every table:    %8.0f ms   sqlite3 VACUUM:  %8.0f ms   ratio %.2f (goal <= 1.5)\n",
        pack, vacuum, pack / vacuum);
    std::printf("file after Pack: %.1f MB\n", QFileInfo(file).size() / 1e6);
    return 0;
}
