// Exporting calls to a delimited text file, a dBase table and a Paradox
// table, from fresh SQLite and PostgreSQL data areas, beside each database's
// own CSV export of the same rows (sqlite3 -csv, psql \copy ... csv). Prints
// seconds (the best of three runs each), records/s and the peak memory of
// each export.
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
#include "platform/odbc/hdbc.h"
#include "platform/odbc/reader.h"
#include "tests/support/dataarea.h"
#include "tests/support/pgcluster.h"

namespace {

const QString kColumns = QStringLiteral(
    "callnumber, dateopen, open_by, client_co, typemajr, severity, priority, currasgn, probdesc, "
    "stat, dateclose");

// Each figure is the best of this many runs, for the exports and the
// databases' own CSV exports alike: a single run of a second or less moves
// by a fifth with what else the machine does.
constexpr int kRuns = 3;

double Seconds(const std::function<void()>& work) { return BestMillis(kRuns, work) / 1000.0; }

void Run(const QStringList& command) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(command.first(), command.mid(1));
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", command.first().toUtf8().constData(),
                     p.readAllStandardError().constData());
    }
}

struct Figure {
    const char* what;
    double seconds;
    double peakMb;
};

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
        ResetPeak();
        const double t = Seconds([&] {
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
    const int calls = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    if (calls <= 0) {
        std::printf("usage: bench_export_bench [calls]   (default 100000)\n");
        return 2;
    }
    UseDurablePostgres();
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ExeOther |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther);
    const QString select = QStringLiteral("select %1 from qxcalls").arg(kColumns);

    std::printf("%d calls, best of %d runs\n%-34s %9s %12s %10s\n", calls, kRuns, "", "seconds",
                "records/s", "peak MB");
    auto line = [&](const QString& what, double s, double mb) {
        std::printf("%-34s %9.2f %12.0f %10.1f\n", qPrintable(what), s, calls / s, mb);
    };
    for (Backend b : {Backend::Sqlite, Backend::Postgres}) {
        TestDataArea area(b);
        auto db = area.Connect();
        FillCalls(*db, calls, 0);
        const QString name = NameOf(b);
        double own = 0;
        if (b == Backend::Sqlite) {
            own = Seconds([&] {
                Run({"sh", "-c",
                     QStringLiteral("sqlite3 -csv '%1' '%2' > '%3/own.csv'")
                         .arg(QDir(area.Dir()).filePath("quenrix.db"), select, dir.path())});
            });
            line(name + ": sqlite3 -csv", own, 0);
        } else {
            const QString database = QRegularExpression(QStringLiteral("Database=([^;]+)"))
                                         .match(area.ConnectString())
                                         .captured(1);
            own = Seconds([&] {
                PgCluster::Shared().Psql(
                    database,
                    QStringLiteral("\\copy (%1) to '%2/own.csv' csv").arg(select, dir.path()));
            });
            line(name + ": psql \\copy csv", own, 0);
        }
        // Reading alone, the part of an export that the database's driver takes.
        const double read = Seconds([&] {
            TOEReader r(*db);
            r.SetSQL(select);
            r.Open();
            qint64 n = 0;
            while (r.Next())
                for (int c = 0; c < r.ColumnCount(); ++c) n += r.AsString(c).size();
        });
        line(name + ": read through ODBC", read, 0);
        const auto figures = ExportAll(*db, dir.path());
        for (const Figure& f : figures) line(name + ": export " + f.what, f.seconds, f.peakMb);
        std::printf(
            "%s: delimited/own CSV %.2f (goal <= 5), dBase/delimited %.2f, "
            "Paradox/delimited %.2f (goals <= 2)\n",
            qPrintable(name), figures[0].seconds / own, figures[1].seconds / figures[0].seconds,
            figures[2].seconds / figures[0].seconds);
    }
    return 0;
}
