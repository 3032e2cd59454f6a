// The "Calls by Client" report over 100,000 calls to a PDF file, on SQLite
// and on PostgreSQL, beside a bare read of the report's own SELECT through
// platform/odbc (every row fetched, nothing laid out). The report's time
// covers its run on the program's connection (one read-only SELECT), the
// groups and counts, and every page painted into the PDF file.
//
//   bench_report_bench [calls] [sqlite|postgres]     (default: 100000, both)
#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "bench/besttime.h"
#include "bench/runkinds.h"
#include "client/reports/reportrun.h"
#include "framework/sql/reportquery.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/report/reportdata.h"
#include "platform/report/reportfile.h"
#include "platform/report/selection.h"
#include "platform/report/widgets/reportprint.h"
#include "tests/support/dataarea.h"
#include "tests/support/testapp.h"

namespace {

void Fill(THdbc& db, int calls) {
    TBulkInsert clients(db, QStringLiteral("qxclient"), {"code", "clname"});
    for (int i = 0; i < 200; ++i)
        clients.Add({QStringLiteral("CL%1").arg(i), QStringLiteral("Client number %1").arg(i)});
    clients.Finish();
    const QDateTime base(QDate(2024, 1, 1), QTime(8, 0));
    TBulkInsert c(db, QStringLiteral("qxcalls"),
                  {"callnumber", "dateopen", "client_co", "currasgn", "typemajr", "stat"});
    for (int i = 0; i < calls; ++i)
        c.Add({1 + i, base.addSecs(i * 60), QStringLiteral("CL%1").arg(i % 200),
               QStringLiteral("USER%1").arg(i % 12), QStringLiteral("HARDWARE"),
               i % 3 ? QStringLiteral("C") : QStringLiteral("O")});
    c.Finish();
}

void Run(Backend backend, int calls) {
    TestDataArea area(backend);
    auto db = area.Connect();
    Fill(*db, calls);
    const TSqlDialect& dialect = TSqlDialect::ForKind(area.Kind());
    TReportFile file = LoadReportFile(SourceDataDir() + "/reports/callsbyclient.qxr");
    PrepareReportFile(file, {"CALLSCLI", "CALLS", "Calls by Client", "callsbyclient.qxr", "A", "A"},
                      TFilterResult());

    long rows = 0;
    const double bare = SecondsOf([&] {
        THstmt s(*db);
        s.SetSQL(file.SqlFor(area.Kind()));
        s.Execute();
        QVector<QVariant> row;
        while (s.Fetch()) {
            s.TakeRow(row);
            ++rows;
        }
    });

    QTemporaryDir dir;
    const QString pdf = dir.filePath("calls.pdf");
    int pages = 0;
    double read = 0;
    const double report = SecondsOf([&] {
        TSelection selection = CheckSelection(file);
        TReportData data;
        read = SecondsOf([&] { data = RunReport(file, selection, *db, dialect); });
        pages = WriteReportPdf(data, pdf);
    });
    std::printf(
        "%-8s %d calls: bare SELECT %.3f s (%ld rows); report to PDF %.3f s = %.2fx the "
        "bare read (goal <= 3x)\n"
        "         of which the report's read, groups and counts %.3f s (%.2fx the bare "
        "read), %d pages painted into the PDF file in %.3f s (%.0f pages/s, %.1f MB)\n",
        NameOf(backend), calls, bare, rows, report, report / bare, read, read / bare, pages,
        report - read, pages / (report - read), QFileInfo(pdf).size() / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    TestApplication();
    return RunOnEachKind(argc, argv, 100000, Run);
}
