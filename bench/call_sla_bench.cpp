// How fast the call window moves from call to call: the covering SLAs
// (FindCallSlaRows) and the linked resources (CallResourcesStatement) of
// each call, over 2,000 SLAs of 10 lines each (5 call types, 5 resources),
// 100,000 calls and 3 resources per call, on each database kind. Beside it
// stands the raw SELECT of the SLA headers that qualify for the call.
//
//   bench_call_sla_bench [sqlite|postgres] [calls]
#include <QElapsedTimer>
#include <cstdio>

#include "bench/rounds.h"
#include "bench/runkinds.h"
#include "client/calls/callslas.h"
#include "framework/calls/callroutines.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "tests/support/dataarea.h"
#include "tests/support/testapp.h"

namespace {

// SLAs, the clients they are spread over, resources, and calls visited per timed round.
constexpr int kSlas = 2000;
constexpr int kClients = 200;
constexpr int kResources = 3000;
constexpr int kMoves = 500;

// Both wrap, so any index names an existing code: Client(205) is CL5, Resource(3001) is R1.
QString Client(int i) { return QStringLiteral("CL%1").arg(i % kClients); }
QString Resource(int i) { return QStringLiteral("R%1").arg(i % kResources); }

void Fill(THdbc& db, int calls) {
    // The one resource type every resource refers to.
    db.ExecSQL(QStringLiteral("insert into qxrestyp (code, rtypedesc) values ('PC', 'PCs')"));
    {
        TBulkInsert b(db, "qxresour", {"code", "restycode", "resdesc"});
        for (int i = 0; i < kResources; ++i) b.Add({Resource(i), "PC", "Resource"});
        b.Finish();
    }
    // Every SLA's period takes in the moment the calls below are opened.
    const QDateTime from(QDate(2004, 1, 1), QTime(0, 0)), to(QDate(2004, 12, 31), QTime(0, 0));
    {
        TBulkInsert b(
            db, "qxslahed",
            {"slanumber", "slatype", "client", "vendor", "datefrom", "dateto", "incidents",
             "slacost", "cvallpt", "cvallres", "defreshrs", "defsitehrs", "defslvvhrs"});
        for (int i = 1; i <= kSlas; ++i)
            b.Add({i, "C", Client(i), "", from, to, 0, 0, "F", "F", 1, 2, 3});
        b.Finish();
    }
    // One bulk insert at a time.
    {
        TBulkInsert t(db, "qxsladpt", {"slanumber", "slalineno", "majcode", "mincode", "cost"});
        // Five lines per SLA, all major HARDWARE, minors M1 to M5.
        for (int i = 1; i <= kSlas; ++i)
            for (int l = 1; l <= 5; ++l)
                t.Add({i, l, "HARDWARE", QStringLiteral("M%1").arg(l), 10});
        t.Finish();
    }
    {
        TBulkInsert r(db, "qxsladrs", {"slanumber", "slalineno", "rescode", "cost"});
        for (int i = 1; i <= kSlas; ++i)
            for (int l = 1; l <= 5; ++l) r.Add({i, l, Resource(i * 5 + l), 10});
        r.Finish();
    }
    const QDateTime opened(QDate(2004, 3, 5), QTime(9, 0));
    {
        TBulkInsert c(db, "qxcalls",
                      {"callnumber", "dateopen", "stat", "client_co", "typemajr", "typeminr",
                       "covintsla", "covextsla"});
        for (int i = 1; i <= calls; ++i)
            c.Add({i, opened, "O", Client(i), "HARDWARE", QStringLiteral("M%1").arg(i % 5 + 1), 0,
                   0});
        c.Finish();
    }
    {
        TBulkInsert cr(db, "qxcalres", {"callnumber", "res_code"});
        for (int i = 1; i <= calls; ++i)
            for (int k = 0; k < 3; ++k) cr.Add({i, Resource(i * 3 + k)});
        cr.Finish();
    }
}

void Run(Backend backend, int calls) {
    TestDataArea area(backend);
    auto db = area.Connect();
    const TSqlDialect& dialect = TSqlDialect::ForKind(area.Kind());
    QElapsedTimer t;
    t.start();
    Fill(*db, calls);
    std::printf("%s: %d calls filled in %.1f s\n", NameOf(backend), calls, t.elapsed() / 1000.0);

    qint64 rows = 0, headers = 0;
    TRounds pages, raw;
    // Each round times the window's reads for kMoves calls, then the raw headers for the same
    // calls, each added as milliseconds per call.
    for (int r = 0; r < kRounds; ++r) {
        // Reset each round, so the printout shows one round's counts.
        rows = headers = 0;
        t.restart();
        for (int m = 0; m < kMoves; ++m) {
            // Calls step by calls/500: with 100,000 calls that is 1, 201, 401 up to 99801; with
            // fewer than 500 calls the step is 0 and every move reads call 1.
            const qint64 call = 1 + qint64(m) * (calls / kMoves);
            // rows sums the SLA rows and the resource rows of each call, both pages of the window.
            rows += FindCallSlaRows(*db, dialect, call).size();
            THstmt s(*db);
            s.SetSQL(CallResourcesStatement(dialect));
            s.ParamByName("call") = call;
            s.Execute();
            while (s.Fetch()) ++rows;
        }
        pages.Add(t.nsecsElapsed() / 1e6 / kMoves);
        t.restart();
        for (int m = 0; m < kMoves; ++m) {
            const qint64 call = 1 + qint64(m) * (calls / kMoves);
            THstmt s(*db);
            // Only the headers whose period covers the day and whose client is the call's, without
            // lines or resources.
            s.SetSQL(QStringLiteral("select slanumber from qxslahed where %1 and client = :client")
                         .arg(SlaCoversDayCondition(dialect)));
            // The day the calls were opened, from its start.
            s.ParamByName("day") = QDate(2004, 3, 5).startOfDay();
            s.ParamByName("client") = Client(int(call));
            s.Execute();
            while (s.Fetch()) ++headers;
        }
        raw.Add(t.nsecsElapsed() / 1e6 / kMoves);
    }
    PrintRatio(qPrintable(QStringLiteral("%1: per call, both pages (%2 rows) beside the raw SLA "
                                         "headers (%3 rows)")
                              .arg(QLatin1String(NameOf(backend)))
                              .arg(rows)
                              .arg(headers)),
               pages, raw, 0, "ms");
}

}  // namespace

int main(int argc, char** argv) {
    TestApplication();
    // 100,000 calls unless the command line gives a count.
    return RunOnEachKind(argc, argv, 100000, Run);
}
