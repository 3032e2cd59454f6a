// The OLAP analysis window over a large cube file: quencube's file of
// 1,000,000 calls loaded into the window's pivot view (the window opened
// as the menu opens it, with the settings asking for the prebuilt file),
// then re-pivoted (a field moved between the axes, every field expanded)
// and painted. Each step's time is printed beside the database's own
// GROUP BY over the same fields and the same joins, with the ratio; the
// goals are a load within 2x and a re-pivot within 1x that GROUP BY. Then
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
    qint64 shownTotal = 0, pivotTotal = 0;
    const double groupLoad = SecondsOf([&] { shownTotal = GroupByClientAndStatus(*db); });
    const double groupPivot = SecondsOf([&] {
        pivotTotal =
            GroupByCallColumns(*db, {"qxclient.clname", "qxcalls.stat", "qxptmajr.descmajr"});
    });

    TClock clock;
    TLoginContext context(*db, TSqlDialect::ForKind(area.Kind()), clock);
    context.UserCode = "ADMIN";
    context.IsAdmin = true;
    TDataware window(context, nullptr, {dir.path(), "Main"});
    window.resize(1200, 800);
    const double load = SecondsOf([&] {
        window.show();  // loads the file and lays the pivot out
        window.repaint();
    });
    const qint64 loaded = window.DCube1->Grid().Slice().total;
    TPivotView* view = window.DCube1;
    const double pivot = SecondsOf([&] {
        view->MoveField("descmajr", kColumnAxis, 1);
        for (int i = 0; i < window.Cube().FieldCount(); ++i)
            window.Cube().Field(i).Collapsed = false;
        view->Redraw();
        window.repaint();
    });
    const qint64 pivoted = view->Grid().Slice().total;
    std::printf(
        "%-8s %8d calls (seeded in %.1f s), file %.1f MB: load into the view %.3f s vs GROUP BY "
        "%.3f s (%.2fx, goal <= 2x); re-pivot and paint %.3f s vs GROUP BY %.3f s (%.2fx, goal "
        "<= 1x); %d x %d cells; totals %s\n",
        NameOf(b), calls, seed, QFileInfo(file).size() / 1e6, load, groupLoad, load / groupLoad,
        pivot, groupPivot, pivot / groupPivot, view->Grid().RowCount(), view->Grid().ColumnCount(),
        loaded == calls && pivoted == calls && shownTotal == calls && pivotTotal == calls
            ? "agree"
            : "DIFFER");
    std::fflush(stdout);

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
