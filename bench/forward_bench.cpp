// How fast the "Forward Call" list opens with load analysis and skills on:
// 200 support users and 100,000 calls, 20,000 of them open, on each
// database kind; the list of all users and the list of skilled users, with
// each user's login lock and skill asked. Beside it stands the plain count
// of open calls by assignee.
//
//   bench_forward_bench [sqlite|postgres]
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>

#include "bench/durablepostgres.h"
#include "bench/rounds.h"
#include "client/calls/forwardcandidates.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "tests/support/dataarea.h"
#include "tests/support/testapp.h"

namespace {

const int kUsers = 200;
const int kCalls = 100000;
// kCalls / kOpen is 5, so Fill makes every fifth call open.
const int kOpen = 20000;

// Pads to three digits: 7 gives "U007", so the users run from U000 to U199.
QString User(int i) { return QStringLiteral("U%1").arg(i, 3, 10, QLatin1Char('0')); }
// Odd numbers get PRINTER, even ones PC.
QString Minor(int i) { return i % 2 ? QStringLiteral("PRINTER") : QStringLiteral("PC"); }

void Fill(THdbc& db) {
    {
        TBulkInsert users(db, QStringLiteral("qxusers"),
                          {"code", "sname", "firstname", "acptcalls", "allcalls", "isadmin"});
        // Every user accepts calls; every tenth one (U000, U010, ...) also has allcalls set.
        for (int i = 0; i < kUsers; ++i)
            users.Add({User(i), QStringLiteral("Surname %1").arg(i), QStringLiteral("First"),
                       QStringLiteral("T"), i % 10 == 0 ? QStringLiteral("T") : QStringLiteral("F"),
                       QStringLiteral("F")});
        users.Finish();
    }
    {
        TBulkInsert skills(db, QStringLiteral("qxusrctp"),
                           {"usrcode", "majorcode", "minorcode", "skilllevel", "cmnts"});
        // Only even-numbered users get the PRINTER skill, 100 of them, at level i % 10, which is
        // always 0, 2, 4, 6 or 8.
        for (int i = 0; i < kUsers; i += 2)
            skills.Add({User(i), QStringLiteral("HARDWARE"), QStringLiteral("PRINTER"), i % 10,
                        QStringLiteral("Printers")});
        skills.Finish();
    }
    TBulkInsert calls(
        db, QStringLiteral("qxcalls"),
        {"callnumber", "dateopen", "stat", "open_by", "currasgn", "typemajr", "typeminr"});
    const QDateTime opened(QDate(2020, 1, 2), QTime(9, 0));
    // Call 5 is open and assigned to U001 ((5 / 5) % 200), call 10 to U002. The 20000 open calls
    // fall 100 to each of the 200 users, half of them PRINTER calls (odd multiples of 5).
    for (int i = 1; i <= kCalls; ++i)
        calls.Add({qlonglong(i), opened,
                   i % (kCalls / kOpen) == 0 ? QStringLiteral("O") : QStringLiteral("C"),
                   QStringLiteral("ADMIN"), User((i / (kCalls / kOpen)) % kUsers),
                   QStringLiteral("HARDWARE"), Minor(i)});
    calls.Finish();
}

void Run(Backend backend) {
    TestDataArea area(backend);
    auto db = area.Connect();
    Fill(*db);
    TForwardSettings settings;
    settings.LoadAnalysis = settings.ShowSkills = true;
    TForwardCandidates candidates(*db, TSqlDialect::ForKind(area.Kind()), settings);

    // With this fill the grouped count gives one row per user, 200 groups.
    int groups = 0;
    const TRounds raw = MillisRounds([&] {
        THstmt s(*db);
        s.SetSQL(QStringLiteral(
            "select currasgn, count(*) from qxcalls where stat = 'O' group by currasgn"));
        s.Execute();
        groups = 0;
        while (s.Fetch()) ++groups;
    });
    for (bool skilled : {false, true}) {
        // The candidate statement alone, with PRINTER and U001 bound and its rows fetched and
        // discarded, separates the SQL's cost from the rest of List.
        const TRounds alone = MillisRounds([&] {
            THstmt list(*db);
            list.SetSQL(candidates.Statement(skilled));
            list.ParamByName(QStringLiteral("minor")) = QStringLiteral("PRINTER");
            list.ParamByName(QStringLiteral("assignee")) = User(1);
            list.Execute();
            while (list.Fetch()) {
            }
        });
        int listed = 0;
        // The full List call, including each user's login lock and skill, is the figure set beside
        // the grouped count.
        const TRounds users = MillisRounds([&] {
            listed = int(candidates.List(QStringLiteral("PRINTER"), User(1), skilled).size());
        });
        std::printf("%-8s %s: the statement alone ", NameOf(backend),
                    skilled ? "skilled" : "all    ");
        PrintFigures(alone, "ms");
        std::printf("; %d users listed\n", listed);
        PrintRatio(qPrintable(QStringLiteral("%1 %2 users beside the open calls by assignee (%3 "
                                             "groups)")
                                  .arg(QLatin1String(NameOf(backend)),
                                       skilled ? QStringLiteral("skilled") : QStringLiteral("all"))
                                  .arg(groups)),
                   users, raw, 0, "ms");
    }
}

}  // namespace

int main(int argc, char** argv) {
    TestApplication();
    // With no argument both kinds run; "postgres" drops SQLite, "sqlite" drops PostgreSQL, and any
    // other word matches neither comparison, so both run.
    const bool sqlite = argc < 2 || std::strcmp(argv[1], "postgres") != 0;
    const bool postgres = argc < 2 || std::strcmp(argv[1], "sqlite") != 0;
    // Chosen before any data area is made, and only when PostgreSQL will run.
    UseDurablePostgres(postgres);
    if (sqlite) Run(Backend::Sqlite);
    if (postgres) Run(Backend::Postgres);
    return 0;
}
