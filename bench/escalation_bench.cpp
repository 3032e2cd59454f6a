// How fast the escalation agent works through many open calls: one tick
// with three conditions due (1 % of the calls notified, 10 % bumped, none
// selected) over 10,000 and 100,000 open calls, on each database kind.
// Beside it stand the same three selections run as plain SELECTs through
// THstmt, with every row read and nothing done to the calls.
//
//   bench_escalation_bench [sqlite|postgres] [calls...]
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>

#include "agents/escalation/escalationdata.h"
#include "agents/shell/lednumber.h"
#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/hstmt.h"
#include "tests/agents/escalation_fixture.h"
#include "tests/support/testapp.h"

namespace {

const char* kNotified = "callnumber % 100 = 0";
const char* kBumped = "callnumber % 10 = 1";
const char* kNone = "callnumber < 0";

void AddCalls(EscalationFixture& f, int count) {
    TBulkInsert bulk(f.Db(), QStringLiteral("qxcalls"),
                     {"callnumber", "dateopen", "stat", "open_by", "currasgn", "priority",
                      "severity", "covintsla", "covextsla"});
    const QDateTime opened(QDate(2020, 1, 2), QTime(9, 0));
    for (int i = 1; i <= count; ++i)
        bulk.Add({qlonglong(i), opened, QStringLiteral("O"), QStringLiteral("ADMIN"),
                  QStringLiteral("ADMIN"), 50, QStringLiteral("1"), 0, 0});
    bulk.Finish();
}

// The three selections, each read to its end.
double RawSelects(EscalationFixture& f, qint64& rows) {
    QElapsedTimer t;
    t.start();
    rows = 0;
    for (const char* condition : {kNotified, kBumped, kNone}) {
        THstmt s(f.Db());
        s.SetSQL(QStringLiteral("select * from qxcalls where stat='O' and (%1)")
                     .arg(QLatin1String(condition)));
        s.Execute();
        while (s.Fetch()) ++rows;
    }
    return t.elapsed() / 1000.0;
}

void Run(Backend backend, int calls) {
    EscalationFixture f(backend);
    AddCalls(f, calls);
    f.AddAction("NOTE", "N",
                {{"param3", "ADMIN"},
                 {"param2", "Call &Call Number&"},
                 {"param4", "Severity &Severity&"},
                 {"param5", "P"}});
    f.AddAction("BUMP", "B", {{"param1", "I"}, {"paramn1", 1}});
    f.AddCondition("NOTIFIED", 1, "T", QString::fromLatin1(kNotified));
    f.Link("NOTIFIED", "NOTE", 0);
    f.AddCondition("BUMPED", 1, "T", QString::fromLatin1(kBumped));
    f.Link("BUMPED", "BUMP", 0);
    f.AddCondition("NONE", 1, "T", QString::fromLatin1(kNone));
    f.Link("NONE", "BUMP", 0);
    if (!f.StartAgent()) {
        std::fprintf(stderr, "the agent did not start\n");
        return;
    }
    qint64 rows = 0;
    const double raw = RawSelects(f, rows);
    QElapsedTimer t;
    t.start();
    f.Agent().Timer1Timer();
    const double tick = t.elapsed() / 1000.0;
    std::printf(
        "%-8s %7d calls: tick %8.2f s (%lld notified, %lld bumped, %lld errors); "
        "raw selects %6.3f s for %lld rows\n",
        NameOf(backend), calls, tick, qlonglong(f.Agent().VrOutMail->Value()),
        qlonglong(f.Agent().VrPriorityEscal->Value()), qlonglong(f.Agent().VrNumErrors->Value()),
        raw, qlonglong(rows));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    TestApplication();
    QList<Backend> backends = {Backend::Sqlite, Backend::Postgres};
    QList<int> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "sqlite") == 0)
            backends = {Backend::Sqlite};
        else if (std::strcmp(argv[i], "postgres") == 0)
            backends = {Backend::Postgres};
        else
            sizes << std::atoi(argv[i]);
    }
    if (sizes.isEmpty()) sizes = {10000, 100000};
    for (Backend b : backends)
        for (int n : sizes) Run(b, n);
    return 0;
}
