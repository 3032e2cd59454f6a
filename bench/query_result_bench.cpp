// How fast a saved query's result window fills over many calls: a query
// on the calls (call number, a lookup of the way the call came in, priority,
// date opened, and one criterion: open calls only) opened into its result
// window until the base grid shows its first rows (the window reads at most
// 10000), beside the same generated SELECT read through ODBC itself (every
// cell of as many rows fetched as text). Five rounds (median, min, max);
// goal: at most twice the bare read.
//
//   bench_query_result_bench [sqlite|postgres] [calls]     (default: 100000)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

#include "bench/bareread.h"
#include "bench/besttime.h"
#include "bench/rounds.h"
#include "bench/runkinds.h"
#include "client/queries/queryresult.h"
#include "client/queries/widgets/viewcall.h"
#include "framework/app/clock.h"
#include "framework/login/logincontext.h"
#include "framework/sql/sqldialect.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "tests/support/dataarea.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"

namespace {

const char* const kQuery = "Open calls";

void Fill(THdbc& db, int calls) {
    const char* ways[] = {"Phone", "Email", "Walk-in", "Web"};
    const QDateTime from(QDate(2025, 1, 1), QTime(8, 0));
    TBulkInsert b(db, "qxcalls", {"callnumber", "stat", "omethod", "priority", "dateopen"});
    // Four calls in five are open.
    for (int i = 1; i <= calls; ++i)
        b.Add({i, i % 5 ? "O" : "C", ways[i % 4], i % 100, from.addSecs(qint64(i) * 600)});
    b.Finish();
    SeedRow(db, "qxqryhed",
            {{"qryname", kQuery},
             {"qryowner", "ADMIN"},
             {"qrytable", "Calls"},
             {"detailtabl", ""},
             {"incmenu", "T"},
             {"dblclick", 0},
             {"qrypublic", "T"},
             {"sqloveride", "F"}});
    const struct {
        const char* code;
        const char* criteria;
        const char* visible;
        int sort;
    } columns[] = {{"QXCALLSCALLNUMBER", "", "T", 1},
                   {"QXCALLSVIADESC", "", "T", 0},
                   {"QXCALLSPRIORITY", "", "T", 0},
                   {"QXCALLSDATEOPEN", "", "T", 0},
                   {"QXCALLSSTAT", "\"Equal To 'O'\"", "F", 0}};
    for (const auto& c : columns)
        SeedRow(db, "qxqrydet",
                {{"qryname", kQuery},
                 {"query_fld", QString(kQuery) + c.code},
                 {"qryfield", c.code},
                 {"fieldtype", "H"},
                 {"qryfilter", c.criteria},
                 {"visible", c.visible},
                 {"sort_order", c.sort ? QVariant(c.sort) : QVariant()},
                 {"sort_type", c.sort ? "A" : " "}});
}

double Millis(const std::function<void()>& work) { return SecondsOf(work) * 1000; }

void Run(Backend backend, int calls) {
    TestDataArea area(backend);
    auto db = area.Connect();
    const TSqlDialect& dialect = TSqlDialect::ForKind(area.Kind());
    QElapsedTimer t;
    t.start();
    Fill(*db, calls);
    if (backend == Backend::Postgres) db->ExecSQL("analyze qxcalls");
    std::printf("%s: %d calls filled in %.1f s\n", NameOf(backend), calls, t.elapsed() / 1000.0);

    TClock clock;
    TLoginContext context(*db, dialect, clock);
    context.UserCode = QStringLiteral("ADMIN");
    context.IsAdmin = true;
    int shown = 0;
    auto openWindow = [&] {
        TSViewCalls w(context, nullptr, QString::fromLatin1(kQuery));
        w.resize(800, 600);
        w.show();
        QCoreApplication::processEvents();
        while (w.Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        shown = w.DBGMaster->RowCount();
    };
    TOEDataSet scratch(db.get());
    const QString sql =
        ReadQueryResult(*db, scratch, context.UserCode, area.Kind(), QString::fromLatin1(kQuery))
            ->base.sql;
    qint64 read = 0;
    TRounds window, bare;
    for (int r = 0; r < kRounds; ++r) {
        window.Add(Millis(openWindow));
        bare.Add(Millis([&] { read = BareOdbcRead(*db, sql, shown); }));
    }
    std::printf("%s: result window filled with %d rows; bare read through ODBC of %lld rows\n",
                NameOf(backend), shown, static_cast<long long>(read));
    PrintRatio(qPrintable(QStringLiteral("%1: result window beside the bare read")
                              .arg(QLatin1String(NameOf(backend)))),
               window, bare, 2.0, "ms");
}

}  // namespace

int main(int argc, char** argv) {
    TestApplication();
    return RunOnEachKind(argc, argv, 100000, Run);
}
