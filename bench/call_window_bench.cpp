// How fast the call window's data opens on a large area: the call, its
// actions and its files (the window's own statements and data sets, the
// call number given as the window gives it, a double) for 200 calls spread
// over the area, beside the bare indexed SELECTs of the same three tables'
// rows through plain statements with an integer parameter. Median, min and max of five
// rounds; goal: the window's data within 1.5x the bare SELECT.
//
//   bench_call_window_bench [sqlite|postgres] [calls]   (default 1,000,000)
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/callrows.h"
#include "bench/rounds.h"
#include "bench/runkinds.h"
#include "client/calls/callqueries.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "tests/support/dataarea.h"
#include "tests/support/testapp.h"

namespace {

constexpr int kOpenings = 200;

void Run(Backend backend, int calls) {
    TestDataArea area(backend);
    auto db = area.Connect();
    const TSqlDialect& dialect = TSqlDialect::ForKind(area.Kind());
    QElapsedTimer fill;
    fill.start();
    FillCalls(*db, calls, 1);
    if (backend == Backend::Postgres) db->ExecSQL(QStringLiteral("analyze"));
    std::printf("%s: %d calls with one action each filled in %.1f s\n", NameOf(backend), calls,
                fill.elapsed() / 1000.0);

    auto callAt = [&](int i) { return 1000 + qint64(i) * (calls / kOpenings); };
    TOEDataSet call(db.get()), actions(db.get()), files(db.get());
    call.SetSQL(CallStatement(dialect));
    actions.SetSQL(CallActionsStatement(dialect));
    files.SetSQL(CallFilesStatement());
    for (TOEDataSet* d : {&call, &actions, &files}) d->KeyedRead = true;  // as the window reads
    TRounds window, bare;
    for (int r = 0; r < kRounds; ++r) {
        QElapsedTimer t;
        t.start();
        qint64 rows = 0;
        for (int i = 0; i < kOpenings; ++i) {
            for (TOEDataSet* d : {&call, &actions, &files}) {
                d->Close();
                d->ParamByName(QStringLiteral("cnumber")) = double(callAt(i));
                d->Open();
                rows += d->RecordCount();
            }
        }
        window.Add(t.nsecsElapsed() / 1e6 / kOpenings);
        t.restart();
        qint64 bareRows = 0;
        THstmt bareCall(*db), bareActions(*db), bareFiles(*db);
        bareCall.SetSQL(QStringLiteral("select * from qxcalls where callnumber = :n"));
        bareActions.SetSQL(QStringLiteral("select * from qxaction where callnumber = :n"));
        bareFiles.SetSQL(QStringLiteral("select * from qxcalfil where calnumber = :n"));
        for (int i = 0; i < kOpenings; ++i) {
            for (THstmt* s : {&bareCall, &bareActions, &bareFiles}) {
                s->ParamByName(QStringLiteral("n")) = callAt(i);
                s->Execute();
                while (s->Fetch()) ++bareRows;
                s->Close();
            }
        }
        bare.Add(t.nsecsElapsed() / 1e6 / kOpenings);
        if (rows != 2 * kOpenings || bareRows != rows)
            std::printf("%s: unexpected rows %lld / %lld\n", NameOf(backend), rows, bareRows);
    }
    PrintRatio(qPrintable(QStringLiteral("%1: call window data per call, beside the bare indexed "
                                         "SELECTs")
                              .arg(QLatin1String(NameOf(backend)))),
               window, bare, 1.5, "ms");
}

}  // namespace

int main(int argc, char** argv) {
    TestApplication();
    return RunOnEachKind(argc, argv, 1000000, Run);
}
