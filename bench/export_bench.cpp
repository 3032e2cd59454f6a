// Exporting calls to a delimited text file, a dBase table and a Paradox
// table, from fresh SQLite and PostgreSQL data areas, beside each database's
// own CSV export of the same rows (sqlite3 -csv, psql \copy ... csv). Each
// is run in five rounds, one after the other within a round; prints the
// median seconds (min, max), records/s and the peak memory of each export,
// and each ratio (median, min, max over the rounds) beside its goal.
//
//   bench_export_bench [calls]     (default: 100000)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "admin/importexport/exportrun.h"
#include "bench/besttime.h"
#include "bench/callrows.h"
#include "bench/durablepostgres.h"
#include "bench/peakmemory.h"
#include "bench/rounds.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/reader.h"
#include "tests/support/dataarea.h"
#include "tests/support/pgcluster.h"

namespace {

// Used twice: as the select list of the SELECT in main, and split on ", " into the export's field
// names in ExportAll, so the separator must stay exactly a comma and one space.
const QString kColumns = QStringLiteral(
    "callnumber, dateopen, open_by, client_co, typemajr, severity, priority, currasgn, probdesc, "
    "stat, dateclose");

// Runs the first element as a program with the rest as its arguments, waits with no time limit and
// throws its standard output away; a crash or non-zero exit is only reported on stderr with the
// program's own error text, so the round's time is still recorded.
void Run(const QStringList& command) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(command.first(), command.mid(1));
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", command.first().toUtf8().constData(),
                     p.readAllStandardError().constData());
    }
}

// One export's result: its label, the seconds it took and the peak memory in MB measured since the
// reset just before it.
struct Figure {
    const char* what;
    double seconds;
    double peakMb;
};

// Reuses one settings object and changes only its format per pass. Each format gets a fresh
// TExportRun with the summary off and errors printed to stderr. Results come back in the order
// delimited, dBase, Paradox, which main relies on when it indexes them.
std::vector<Figure> ExportAll(THdbc& db, const QString& dir) {
    TExportSettings s;
    s.fields = kColumns.split(QStringLiteral(", "));
    std::vector<Figure> figures;
    const std::pair<const char*, TExportFormat> formats[] = {
        {"delimited", TExportFormat::Delimited},
        {"dBase", TExportFormat::DBase},
        {"Paradox", TExportFormat::Paradox}};
    for (const auto& [what, format] : formats) {
        s.format = format;
        TExportRun run(db, QStringLiteral("qxcalls"), s);
        run.showSummary = false;
        run.hooks.Error = [](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); };
        // Resets the peak before each export so that its figure covers that export alone and not
        // the previous one.
        ResetPeak();
        const double t = SecondsOf([&] {
            // Each format writes to calls.<its enum number> in the directory, so every round
            // overwrites the same three files.
            run.Execute(
                QDir(dir).filePath(QStringLiteral("calls.") + QString::number(int(format))));
        });
        figures.push_back({what, t, PeakMb()});
    }
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The argument goes through toInt, so text that is not a number gives 0 and, like a negative
    // count, ends at the usage line with exit code 2.
    const int calls = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    if (calls <= 0) {
        std::printf("usage: bench_export_bench [calls]   (default 100000)\n");
        return 2;
    }
    UseDurablePostgres();
    QTemporaryDir dir;
    // Gives the owner and others, but not the group, read, write and search rights on the
    // directory where own.csv and the exports are written.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ExeOther |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther);
    const QString select = QStringLiteral("select %1 from qxcalls").arg(kColumns);

    std::printf("%d calls, %d rounds\n%-34s %9s %12s %10s\n", calls, kRounds, "", "seconds",
                "records/s", "peak MB");
    // Records per second come from the median: 100000 calls at a median of 0.5 s print 200000.
    // Lines without a measured peak pass 0 MB.
    auto line = [&](const QString& what, const TRounds& s, double mb) {
        const TFigures f = s.Figures();
        std::printf("%-34s %9.2f %12.0f %10.1f   (min %.2f, max %.2f)\n", qPrintable(what),
                    f.median, calls / f.median, mb, f.min, f.max);
    };
    for (Backend b : {Backend::Sqlite, Backend::Postgres}) {
        TestDataArea area(b);
        auto db = area.Connect();
        FillCalls(*db, calls, 0);
        const QString name = NameOf(b);
        // Takes the database name from the connect string for psql, e.g.
        // "...;Database=bench1;Port=..." gives "bench1", stopping at the next semicolon.
        const QString database = QRegularExpression(QStringLiteral("Database=([^;]+)"))
                                     .match(area.ConnectString())
                                     .captured(1);
        TRounds own, read, exports[3];
        // Each format's peak is the largest seen over all rounds, not a median.
        double peak[3] = {0, 0, 0};
        // Within a round the steps always run in the same order: the database's own CSV, the ODBC
        // read, then the three exports.
        for (int r = 0; r < kRounds; ++r) {
            own.Add(SecondsOf([&] {
                // sqlite3 writes through a shell redirection into own.csv, reading quenrix.db in
                // the data area's directory.
                if (b == Backend::Sqlite)
                    Run({"sh", "-c",
                         QStringLiteral("sqlite3 -csv '%1' '%2' > '%3/own.csv'")
                             .arg(QDir(area.Dir()).filePath("quenrix.db"), select, dir.path())});
                else
                    PgCluster::Shared().Psql(
                        database,
                        QStringLiteral("\\copy (%1) to '%2/own.csv' csv").arg(select, dir.path()));
            }));
            // Reading alone, the part of an export that the database's driver takes.
            read.Add(SecondsOf([&] {
                TOEReader r(*db);
                r.SetSQL(select);
                r.Open();
                qint64 n = 0;
                // Every column of every row is converted to text and its length summed, so each
                // value is really fetched and converted rather than skipped.
                while (r.Next())
                    for (int c = 0; c < r.ColumnCount(); ++c) n += r.AsString(c).size();
            }));
            const auto figures = ExportAll(*db, dir.path());
            for (int i = 0; i < 3; ++i) {
                exports[i].Add(figures[size_t(i)].seconds);
                peak[i] = std::max(peak[i], figures[size_t(i)].peakMb);
            }
        }
        line(name + (b == Backend::Sqlite ? ": sqlite3 -csv" : ": psql \\copy csv"), own, 0);
        line(name + ": read through ODBC", read, 0);
        const char* what[] = {"delimited", "dBase", "Paradox"};
        for (int i = 0; i < 3; ++i) line(name + ": export " + what[i], exports[i], peak[i]);
        // The goals: the delimited export at most 3 times the database's own CSV, dBase and
        // Paradox each at most 2 times the delimited export.
        PrintRatio(qPrintable(name + ": delimited export / own CSV"), exports[0], own, 3.0);
        PrintRatio(qPrintable(name + ": dBase / delimited export"), exports[1], exports[0], 2.0);
        PrintRatio(qPrintable(name + ": Paradox / delimited export"), exports[2], exports[0], 2.0);
    }
    return 0;
}
