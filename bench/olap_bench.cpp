// The OLAP analysis window over a large cube file: quencube's file of
// 1,000,000 calls loaded into the window's pivot view (the window opened
// as the menu opens it, with the settings asking for the prebuilt file),
// then re-pivoted (a field moved between the axes, every field expanded)
// and painted. Each step's time is printed beside the database's own
// GROUP BY over the same fields and the same joins, in five rounds (median,
// min, max), with the ratio; the goals are a load within 2x and a re-pivot
// within 1x that GROUP BY. Then
// the wide drag (client and contact on the rows, user and minor type on
// the columns): its time and the memory it takes, run on 100000 calls to
// compare with earlier figures.
//
//   bench_olap_bench [calls] [sqlite|postgres]   (default: 1000000, both)
#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/besttime.h"
#include "bench/cubebenchcalls.h"
#include "bench/peakmemory.h"
#include "bench/rounds.h"
#include "bench/runkinds.h"
#include "client/dashboards/widgets/dataware.h"
#include "framework/app/clock.h"
#include "framework/calls/callcube.h"
#include "framework/login/logincontext.h"
#include "framework/sql/sqldialect.h"
#include "platform/cube/cube.h"
#include "platform/cube/widgets/pivotview.h"
#include "tests/support/dataarea.h"
#include "tests/support/testapp.h"

namespace {

using namespace cubebench;

void Run(Backend b, int calls) {
    TestDataArea area(b);
    auto db = area.Connect();
    const double seed = SecondsOf([&] { SeedCubeBenchCalls(*db, calls); });
    QTemporaryDir dir;
    const QString file = dir.filePath("quenolap.cub");
    {
        TCube cube(*db);
        cube.RecordSource = CallCubeRecordSource();
        cube.DataArea = "Main";
        cube.Refresh();
        SetCallCubeLayout(cube);
        cube.SaveToFile(file, 1);
    }
    db->ExecSQL("update qxcontrl set cubelive = 'F', cubenfrb = 'F', cubefile = '" + file + "'");

    // The database's answers to the same questions: client x status (the
    // layout shown on load), then client x status x major type.
    qint64 shownTotal = 0, pivotTotal = 0, loaded = 0, pivoted = 0;
    TRounds groupLoad, groupPivot, load, pivot;
    TClock clock;
    TLoginContext context(*db, TSqlDialect::ForKind(area.Kind()), clock);
    context.UserCode = "ADMIN";
    context.IsAdmin = true;
    int rows = 0, columns = 0;
    for (int r = 0; r < kRounds; ++r) {
        groupLoad.Add(SecondsOf([&] { shownTotal = GroupByClientAndStatus(*db); }));
        groupPivot.Add(SecondsOf([&] {
            pivotTotal =
                GroupByCallColumns(*db, {"qxclient.clname", "qxcalls.stat", "qxptmajr.descmajr"});
        }));
        TDataware window(context, nullptr, {dir.path(), "Main"});
        window.resize(1200, 800);
        load.Add(SecondsOf([&] {
            window.show();  // loads the file and lays the pivot out
            window.repaint();
        }));
        loaded = window.DCube1->Grid().Slice().total;
        TPivotView* view = window.DCube1;
        pivot.Add(SecondsOf([&] {
            view->MoveField("descmajr", kColumnAxis, 1);
            for (int i = 0; i < window.Cube().FieldCount(); ++i)
                window.Cube().Field(i).Collapsed = false;
            view->Redraw();
            window.repaint();
        }));
        pivoted = view->Grid().Slice().total;
        rows = view->Grid().RowCount();
        columns = view->Grid().ColumnCount();
        window.close();
    }
    std::printf("%-8s %8d calls (seeded in %.1f s), file %.1f MB: %d x %d cells; totals %s\n",
                NameOf(b), calls, seed, QFileInfo(file).size() / 1e6, rows, columns,
                loaded == calls && pivoted == calls && shownTotal == calls && pivotTotal == calls
                    ? "agree"
                    : "DIFFER");
    const QString name = QLatin1String(NameOf(b));
    PrintRatio(qPrintable(name + QStringLiteral(": load into the view beside its GROUP BY")), load,
               groupLoad, 2.0);
    PrintRatio(qPrintable(name + QStringLiteral(": re-pivot and paint beside its GROUP BY")), pivot,
               groupPivot, 1.0);

    TDataware window(context, nullptr, {dir.path(), "Main"});
    window.resize(1200, 800);
    window.show();
    window.repaint();
    TPivotView* view = window.DCube1;
    // The wide drag: client > contact down the side, user across, then the
    // minor type dragged under the user. Its time, and the memory it takes
    // above what the window held before.
    for (int i = 0; i < window.Cube().FieldCount(); ++i) window.Cube().Field(i).Collapsed = false;
    view->MoveField("stat", kNoAxis, 0);
    view->MoveField("descmajr", kNoAxis, 0);
    view->MoveField("surname", kRowAxis, 1);
    view->MoveField("sname", kColumnAxis, 0);
    ResetPeak();
    const long before = long(HeldMb() * 1024);
    const double drag = SecondsOf([&] {
        view->MoveField("descminr", kColumnAxis, 1);
        window.repaint();
    });
    const long peak = long(PeakMb() * 1024);
    const TCubeSlice& wide = view->Grid().Slice();
    std::printf(
        "%-8s %8d calls: drag client>contact x user>minor type %.3f s, %.1f MB at its peak "
        "above the window before; %lld x %lld members, %zu cells filled, %d columns shown; "
        "total %s\n",
        NameOf(b), calls, drag, (peak - before) / 1024.0, qint64(wide.rows.size()),
        qint64(wide.columns.size()), wide.cells.Count(), view->Model()->columnCount(),
        wide.total == calls ? "agrees" : "DIFFERS");
    std::fflush(stdout);
    window.close();
}

}  // namespace

int main(int argc, char** argv) {
    TestApplication();
    return RunOnEachKind(argc, argv, 1000000, Run);
}
