// How fast the task bar is rebuilt for a busy support user: 2,000 open calls
// and 2,000 open actions on other users' calls among 100,000 calls (each
// with an action), plus a few projects and purchase requests, on each
// database kind. Beside it stand the four folder statements alone, their
// rows fetched through the ODBC layer and nothing shown.
//
//   bench_taskbar_bench [sqlite|postgres] [calls]     (default: 100000)
#include <QListWidget>
#include <cstdio>

#include "bench/besttime.h"
#include "bench/rounds.h"
#include "bench/runkinds.h"
#include "client/main/taskbarrows.h"
#include "client/main/widgets/lookoutbar.h"
#include "client/main/widgets/mainscreen.h"
#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "tests/support/clientsession.h"
#include "tests/support/testapp.h"

namespace {

constexpr int kHeld = 2000;   // open calls, and open actions, of the user
constexpr int kRepeats = 10;  // rounds of each figure
const QString kUser = QStringLiteral("DESK1");

QString Other(int i) { return QStringLiteral("U%1").arg(i % 100, 2, 10, QLatin1Char('0')); }

void Fill(THdbc& db, int calls) {
    {
        TBulkInsert types(db, QStringLiteral("qxacttyp"), {"code", "actdesc"});
        for (int t = 0; t < 5; ++t)
            types.Add({QStringLiteral("T%1").arg(t), QStringLiteral("Action type %1").arg(t)});
        types.Finish();
    }
    const int every = qMax(1, calls / kHeld);
    auto mine = [&](int i) { return i % every == 0 && i / every <= kHeld; };
    auto open = [&](int i) { return mine(i) || i % 3 == 0; };
    const QDateTime opened(QDate(2024, 1, 1), QTime(8, 0));
    int heldCalls = 0, heldActions = 0;
    {
        TBulkInsert c(db, QStringLiteral("qxcalls"),
                      {"callnumber", "dateopen", "stat", "currasgn", "probdesc"});
        for (int i = 1; i <= calls; ++i) {
            heldCalls += mine(i);
            c.Add({i, opened.addSecs(i * 60), open(i) ? QStringLiteral("O") : QStringLiteral("C"),
                   mine(i) ? kUser : Other(i),
                   QStringLiteral("Printer on floor %1 jams").arg(i % 13)});
        }
        c.Finish();
    }
    {
        // Every call has an action of another user, half of them done; the
        // user's own open actions sit on other users' open calls.
        TBulkInsert a(db, QStringLiteral("qxaction"),
                      {"callnumber", "actnumber", "act_co", "assigned", "completed"});
        for (int i = 1; i <= calls; ++i) {
            a.Add({i, 1, QStringLiteral("T%1").arg(i % 5), Other(i + 1),
                   i % 2 ? QVariant(opened.date()) : QVariant()});
            if (open(i) && !mine(i) && heldActions < kHeld && (i / 3) % 2 == 0) {
                a.Add({i, 2, QStringLiteral("T%1").arg(i % 5), kUser, QVariant()});
                ++heldActions;
            }
        }
        a.Finish();
    }
    {
        TBulkInsert cm(db, QStringLiteral("qxcm"), {"cmnumber", "descriptio", "respnsble"});
        for (int i = 1; i <= 20; ++i)
            cm.Add({i, QStringLiteral("Project %1").arg(i), i % 2 ? kUser : Other(i)});
        cm.Finish();
    }
    {
        TBulkInsert vendors(db, QStringLiteral("qxvendor"), {"code", "name"});
        vendors.Add({QStringLiteral("ACME"), QStringLiteral("Acme Ltd")});
        vendors.Finish();
    }
    {
        TBulkInsert pr(db, QStringLiteral("qxprhead"), {"prnumber", "vendcode", "reqto"});
        for (int i = 1; i <= 20; ++i) pr.Add({i, QStringLiteral("ACME"), i % 2 ? kUser : Other(i)});
        pr.Finish();
    }
    std::printf("  %d calls, the user holds %d open calls and %d open actions\n", calls, heldCalls,
                heldActions);
}

// The folders' statements as they stand, without the order of the bar.
const char* const kBare[] = {
    "select callnumber, probdesc from qxcalls where stat = 'O' and currasgn = :usr",
    "select qxcalls.callnumber, actdesc from qxcalls, qxaction, qxacttyp "
    "where qxcalls.callnumber = qxaction.callnumber and qxcalls.stat = 'O' "
    "and qxaction.act_co = qxacttyp.code and completed is null and assigned = :usr",
    "select cmnumber, descriptio from qxcm where (signoff is null or signoff = '') "
    "and respnsble = :usr",
    "select qxprhead.prnumber, qxvendor.name from qxprhead, qxvendor "
    "where qxprhead.vendcode = qxvendor.code and appdate is null and reqto = :usr"};

int BareSelects(THdbc& db) {
    int rows = 0;
    for (const char* sql : kBare) {
        THstmt s(db);
        s.SetSQL(QString::fromLatin1(sql));
        s.ParamByName(QStringLiteral("usr")) = kUser;
        s.Execute();
        while (s.Fetch()) {
            s.Column(0);
            s.Column(1);
            ++rows;
        }
    }
    return rows;
}

void Run(Backend backend, int calls) {
    std::printf("%s\n", NameOf(backend));
    ClientSession session(backend);
    session.AddUser(kUser, QStringLiteral("pw"));
    Fill(session.Db(), calls);
    session.Db().ExecSQL(QStringLiteral("update qxusers set taskbar = 'T'"));
    auto w = session.LogIn(kUser, QStringLiteral("pw"));
    if (!w->LoginOK) {
        std::printf("  the login failed\n");
        return;
    }
    int rows = 0;
    TRounds bare, refresh;
    for (int r = 0; r < kRepeats; ++r) {
        // Side by side in each round, so that both see the same machine.
        bare.Add(SecondsOf([&] { rows = BareSelects(session.Db()); }) * 1000);
        refresh.Add(SecondsOf([&] { w->RefreshTaskbar(); }) * 1000);
    }
    QList<TTaskbarFolder> folders;
    const TRounds read =
        MillisRounds([&] { folders = ReadTaskbar(session.Db(), kUser); }, kRepeats);
    const TRounds fill = MillisRounds([&] { w->LookOutBar->SetFolders(folders); }, kRepeats);
    std::printf("  rows read alone ");
    PrintFigures(read, "ms");
    std::printf(", bar filled alone ");
    PrintFigures(fill, "ms");
    std::printf("\n");
    int items = 0;
    for (int i = 0; i < w->LookOutBar->count(); ++i)
        items += w->LookOutBar->FolderItems(i)->count();
    std::printf("  four bare selects read %d rows; RefreshTaskbar shows %d items in %d folders\n",
                rows, items, w->LookOutBar->count());
    PrintRatio(qPrintable(QStringLiteral("%1: RefreshTaskbar beside the four bare selects")
                              .arg(QLatin1String(NameOf(backend)))),
               refresh, bare, 1.5, "ms");
    w->close();
}

}  // namespace

int main(int argc, char** argv) {
    TestApplication();
    return RunOnEachKind(argc, argv, 100000, Run);
}
