// Change management on each kind:
// - opening the "Link Change Management Project to Call" dialog over N calls
//   that no project holds (half with number 0, half with none), beside a bare
//   SELECT of the same rows (goal: at most 3 times);
// - closing a project with 1,000 open linked calls (calls_cmop "E"), beside
//   one transaction of bare UPDATEs of those calls and INSERTs of their
//   closing actions (goal: at most 10 times).
//
//   bench_cm_bench [calls] [sqlite|postgres]     (default: 100000)
#include <QDateTime>
#include <cstdio>
#include <functional>

#include "bench/besttime.h"
#include "bench/rounds.h"
#include "bench/runkinds.h"
#include "client/changes/projectclosing.h"
#include "client/changes/widgets/cm_calls.h"
#include "framework/app/clock.h"
#include "framework/login/logincontext.h"
#include "framework/sql/sqldialect.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectrows.h"
#include "tests/support/dataarea.h"
#include "tests/support/testapp.h"

namespace {

constexpr int kLinkedCalls = 1000;

const QDateTime kBase(QDate(2024, 1, 1), QTime(8, 0));

// Calls 1..count; project `project` holds those from `first` on.
void FillCalls(THdbc& db, int first, int count, const QVariant& project) {
    TBulkInsert c(db, QStringLiteral("qxcalls"),
                  {"callnumber", "dateopen", "client_co", "clper_co", "probdesc", "stat",
                   "cmnumber", "covintsla", "covextsla"});
    for (int i = first; i < first + count; ++i)
        c.Add({i, kBase.addSecs(i * 60), QStringLiteral("CL%1").arg(i % 200),
               QStringLiteral("P%1").arg(i % 900), QStringLiteral("Disk %1 is slow").arg(i),
               QStringLiteral("O"),
               project.isValid() ? project : (i % 2 ? QVariant(0) : QVariant()), 0, 0});
    c.Finish();
}

void OpenLinkDialog(Backend b, int calls) {
    TestDataArea area(b);
    auto db = area.Connect();
    FillCalls(*db, 1, calls, QVariant());
    TClock clock;
    TLoginContext context(*db, TSqlDialect::ForKind(area.Kind()), clock);
    context.UserCode = QStringLiteral("ADMIN");
    const QString bare = QStringLiteral("select * from qxcalls where coalesce(cmnumber, 0) = 0");
    SelectRows(*db, bare);  // warm the cache for both
    int selected = 0, listed = 0;
    TRounds bareSeconds, dialogSeconds;
    for (int r = 0; r < kRounds; ++r) {
        bareSeconds.Add(SecondsOf([&] { selected = SelectRows(*db, bare).Count(); }));
        dialogSeconds.Add(SecondsOf([&] {
            TCMLinkCalls dialog(context, 1);
            listed = dialog.CallsGrid->RowCount();
        }));
    }
    PrintRatio(qPrintable(QStringLiteral("%1: link dialog of %2 calls beside the bare SELECT")
                              .arg(QLatin1String(NameOf(b)))
                              .arg(listed)),
               dialogSeconds, bareSeconds, 3.0);
    if (listed != selected) std::printf("  mismatch: %d listed, %d selected\n", listed, selected);
}

void CloseProjectCalls(Backend b) {
    TestDataArea area(b);
    auto db = area.Connect();
    db->ExecSQL("update qxcontrl set calls_cmop = 'E'");
    TRounds closeSeconds, bareSeconds;
    int closed = 0;
    // Each round closes a project of its own, and the bare statements close
    // another one's calls.
    for (int r = 0; r < kRounds; ++r) {
        const int project = 12 + 2 * r, first = 1 + 2 * kLinkedCalls * r;
        for (int p : {project, project + 1})
            Exec(*db, QStringLiteral("insert into qxcm (cmnumber, status) values (:n, 'OPEN')"),
                 {{QStringLiteral("n"), p}});
        FillCalls(*db, first, kLinkedCalls, project);
        FillCalls(*db, first + kLinkedCalls, kLinkedCalls, project + 1);
        TProjectClose close;
        close.ProjectNumber = project;
        close.Status = QStringLiteral("DONE");
        close.UserCode = QStringLiteral("ADMIN");
        close.Moment = kBase.addDays(10);
        closeSeconds.Add(SecondsOf([&] { closed = CloseProject(*db, close).size(); }));
        // The bare reference: the other project's calls, one UPDATE and one INSERT each.
        bareSeconds.Add(SecondsOf([&] {
            TTransaction transaction(*db);
            THstmt update(*db);
            update.SetSQL(
                QStringLiteral("update qxcalls set stat = 'C', dateclose = :d, probresl = "
                               ":r where callnumber = :c"));
            update.Prepare();
            THstmt insert(*db);
            insert.SetSQL(
                QStringLiteral("insert into qxaction (callnumber, actnumber, act_co, "
                               "act_date, person_co, act_coment) values (:c, 1, 'CLOSE', "
                               ":d, 'ADMIN', 'Call Closed')"));
            insert.Prepare();
            for (int call = first + kLinkedCalls; call < first + 2 * kLinkedCalls; ++call) {
                update.ParamByName(QStringLiteral("d")) = close.Moment;
                update.ParamByName(QStringLiteral("r")) =
                    QStringLiteral("Call Closed by CM Project Closure");
                update.ParamByName(QStringLiteral("c")) = call;
                update.Execute();
                insert.ParamByName(QStringLiteral("c")) = call;
                insert.ParamByName(QStringLiteral("d")) = close.Moment;
                insert.Execute();
            }
            transaction.Commit();
        }));
    }
    PrintRatio(qPrintable(QStringLiteral("%1: closing a project of %2 calls beside the bare "
                                         "statements")
                              .arg(QLatin1String(NameOf(b)))
                              .arg(closed)),
               closeSeconds, bareSeconds, 10.0);
}

}  // namespace

int main(int argc, char** argv) {
    TestApplication();
    std::printf("change management; seconds, ours beside the bare statements\n");
    return RunOnEachKind(argc, argv, 100000, [](Backend b, int calls) {
        OpenLinkDialog(b, calls);
        CloseProjectCalls(b);
    });
}
