// The "Calls by Client" report over 1,000,000 calls to a PDF file, on
// SQLite and on PostgreSQL, beside a bare read of the report's own SELECT
// through ODBC itself (every row fetched, nothing laid out). Both read on a
// streaming connection, as the program runs a report (one read-only
// SELECT). The report's time covers its run, the groups and counts, and
// every page painted into the PDF file; its peak memory is the most the
// process held meanwhile (beside what it held before), next to the bare
// read's own. The report holds a page's worth of lines, so its memory
// beyond the bare read's does not grow with the calls: compare runs of
// 100000 and 1000000.
//
// Then "Call History" for 10 calls on an area of 100,000 calls and 300,000
// actions, beside a bare SELECT of the same 30 actions. Each is timed in
// five rounds (median, min, max).
//
//   bench_report_bench [calls] [sqlite|postgres]     (default: 1000000, both)
#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "bench/bareread.h"
#include "bench/besttime.h"
#include "bench/peakmemory.h"
#include "bench/rounds.h"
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

    const std::unique_ptr<THdbc> stream = db->TakeStreamingTwin();

    qint64 rows = 0;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("calls.pdf");
    int pages = 0;
    TRounds bare, report, read, paint;
    double peak = 0, barePeak = 0;
    const double before = HeldMb();
    for (int r = 0; r < kRounds; ++r) {
        ResetPeak();
        bare.Add(SecondsOf([&] { rows = BareOdbcRead(*stream, file.SqlFor(area.Kind())); }));
        barePeak = std::max(barePeak, PeakMb());
        ResetPeak();
        double readOnce = 0;
        report.Add(SecondsOf([&] {
            TSelection selection = CheckSelection(file);
            TReportData data;
            readOnce = SecondsOf([&] { data = RunReport(file, selection, *stream, dialect); });
            pages = WriteReportPdf(data, pdf);
        }));
        read.Add(readOnce);
        paint.Add(report.Values().back() - readOnce);
        peak = std::max(peak, PeakMb());
    }
    std::printf(
        "%-8s %d calls: bare SELECT through ODBC %lld rows, peak memory +%.0f MB; peak memory "
        "of the report %.0f MB (%.0f MB before: +%.0f MB); %d pages painted into the PDF file "
        "(%.1f MB) in ",
        NameOf(backend), calls, rows, std::max(0.0, barePeak - before), peak, before,
        std::max(0.0, peak - before), pages, QFileInfo(pdf).size() / 1e6);
    PrintFigures(paint, "s");
    std::printf("\n");
    const QString name = QLatin1String(NameOf(backend));
    PrintRatio(qPrintable(name + QStringLiteral(": report to PDF beside the bare read")), report,
               bare, 3.0);
    PrintRatio(qPrintable(name + QStringLiteral(": the report's read, groups and counts beside "
                                                "the bare read")),
               read, bare, 3.0);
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

    const QString bareSql = QStringLiteral(
        "select a.callnumber, a.actnumber, a.act_date, a.act_co, a.person_co, a.act_cost "
        "from qxaction a where a.callnumber between 50001 and 50010 "
        "order by a.callnumber, a.actnumber");
    TReportFile file = LoadReportFile(SourceDataDir() + "/reports/callhistory.qxr");
    PrepareReportFile(file, {"CALLHIST", "CALLS", "Call History", "callhistory.qxr", "A", "A"},
                      {"({QXCALLS.callnumber} >= 50001 AND {QXCALLS.callnumber} <= 50010)",
                       " Call Number is between 50001 and 50010"});
    QTemporaryDir dir;
    int records = 0, pages = 0;
    qint64 actions = 0;
    TRounds bare, report;
    double peak = 0;
    const double before = HeldMb();
    for (int r = 0; r < kRounds; ++r) {
        bare.Add(SecondsOf([&] { actions = BareOdbcRead(*db, bareSql); }));
        ResetPeak();
        report.Add(SecondsOf([&] {
            TSelection selection = CheckSelection(file);
            const TReportData data = RunReport(file, selection, *db, dialect);
            records = data.Records;
            pages = WriteReportPdf(data, dir.filePath("history.pdf"));
        }));
        peak = std::max(peak, PeakMb());
    }
    std::printf(
        "%-8s Call History, %d calls of %d (%d pages) on %d actions, peak memory %.0f MB (%.0f "
        "MB before); the same %lld actions by a bare SELECT through ODBC\n",
        NameOf(backend), records, kCalls, pages, kCalls * 3, peak, before, actions);
    std::printf("         Call History ");
    PrintFigures(report, "s");
    std::printf(", the bare SELECT ");
    PrintFigures(bare, "s");
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    TestApplication();
    return RunOnEachKind(argc, argv, 1000000, [](Backend backend, int calls) {
        Run(backend, calls);
        CallHistory(backend);
    });
}
