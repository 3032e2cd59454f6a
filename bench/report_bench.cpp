// The "Calls by Client" report over 1,000,000 calls to a PDF file, on
// SQLite and on PostgreSQL, beside a bare read of the report's own SELECT
// through platform/odbc (every row fetched, nothing laid out). The report's
// time covers its run on a streaming connection, as the program runs it
// (one read-only SELECT),
// the groups and counts, and every page painted into the PDF file; its
// peak memory is the most the process held meanwhile (beside what it held
// before), next to the bare read's own. The report holds a page's worth
// of lines, so its memory beyond the bare read's does not grow with the
// calls: compare runs of 100000 and 1000000.
//
// Then "Call History" for 10 calls on an area of 100,000 calls and 300,000
// actions, beside a bare SELECT of the same 30 actions.
//
//   bench_report_bench [calls] [sqlite|postgres]     (default: 1000000, both)
#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "bench/besttime.h"
#include "bench/peakmemory.h"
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
    // Both read on a connection that streams its rows, as a report run in
    // the program does (TStoppableRun).
    const std::unique_ptr<THdbc> stream = db->TakeStreamingTwin();

    long rows = 0;
    ResetPeak();
    const double bareBefore = HeldMb();
    const double bare = SecondsOf([&] {
        THstmt s(*stream);
        s.SetSQL(file.SqlFor(area.Kind()));
        s.Execute();
        QVector<QVariant> row;
        while (s.Fetch()) {
            s.TakeRow(row);
            ++rows;
        }
    });

    const double barePeak = PeakMb();

    QTemporaryDir dir;
    const QString pdf = dir.filePath("calls.pdf");
    int pages = 0;
    double read = 0;
    ResetPeak();
    const double before = HeldMb();
    const double report = SecondsOf([&] {
        TSelection selection = CheckSelection(file);
        TReportData data;
        read = SecondsOf([&] { data = RunReport(file, selection, *stream, dialect); });
        pages = WriteReportPdf(data, pdf);
    });
    const double peak = PeakMb();
    std::printf(
        "%-8s %d calls: bare SELECT %.3f s (%ld rows, peak memory +%.0f MB); report to PDF "
        "%.3f s = %.2fx the bare read (goal <= 3x), peak memory %.0f MB (%.0f MB before: "
        "+%.0f MB)\n"
        "         of which the report's read, groups and counts %.3f s (%.2fx the bare "
        "read), %d pages painted into the PDF file in %.3f s (%.0f pages/s, %.1f MB)\n",
        NameOf(backend), calls, bare, rows, std::max(0.0, barePeak - bareBefore), report,
        report / bare, peak, before, std::max(0.0, peak - before), read, read / bare, pages,
        report - read, pages / (report - read), QFileInfo(pdf).size() / 1e6);
}

// Three actions for each call.
void FillActions(THdbc& db, int calls) {
    const QDateTime base(QDate(2024, 1, 1), QTime(8, 0));
    TBulkInsert a(db, QStringLiteral("qxaction"),
                  {"callnumber", "actnumber", "act_date", "act_co", "person_co", "act_cost"});
    for (int call = 1; call <= calls; ++call)
        for (int n = 1; n <= 3; ++n)
            a.Add({call, n, base.addSecs(call * 60 + n), QStringLiteral("PHONE"),
                   QStringLiteral("USER%1").arg(call % 12), 10.5 * n});
    a.Finish();
}

// "Call History" for calls 50001 to 50010, as the filter prompt asks for them.
void CallHistory(Backend backend) {
    constexpr int kCalls = 100000;
    TestDataArea area(backend);
    auto db = area.Connect();
    Fill(*db, kCalls);
    FillActions(*db, kCalls);
    const TSqlDialect& dialect = TSqlDialect::ForKind(area.Kind());

    long actions = 0;
    const double bare = SecondsOf([&] {
        THstmt s(*db);
        s.SetSQL(
            "select a.callnumber, a.actnumber, a.act_date, a.act_co, a.person_co, a.act_cost "
            "from qxaction a where a.callnumber between 50001 and 50010 "
            "order by a.callnumber, a.actnumber");
        s.Execute();
        while (s.Fetch()) ++actions;
    });

    TReportFile file = LoadReportFile(SourceDataDir() + "/reports/callhistory.qxr");
    PrepareReportFile(file, {"CALLHIST", "CALLS", "Call History", "callhistory.qxr", "A", "A"},
                      {"({QXCALLS.callnumber} >= 50001 AND {QXCALLS.callnumber} <= 50010)",
                       " Call Number is between 50001 and 50010"});
    QTemporaryDir dir;
    int records = 0, pages = 0;
    ResetPeak();
    const double before = HeldMb();
    const double report = SecondsOf([&] {
        TSelection selection = CheckSelection(file);
        const TReportData data = RunReport(file, selection, *db, dialect);
        records = data.Records;
        pages = WriteReportPdf(data, dir.filePath("history.pdf"));
    });
    std::printf(
        "%-8s Call History, %d calls of %d (%d pages) on %d actions: %.3f s, peak memory %.0f "
        "MB (%.0f MB before); the same %ld actions by SQL %.3f s\n",
        NameOf(backend), records, kCalls, pages, kCalls * 3, report, PeakMb(), before, actions,
        bare);
}

}  // namespace

int main(int argc, char** argv) {
    TestApplication();
    return RunOnEachKind(argc, argv, 1000000, [](Backend backend, int calls) {
        Run(backend, calls);
        CallHistory(backend);
    });
}
