// How fast the escalation agent works through many open calls: one tick
// with three conditions due (1 % of the calls notified, 10 % bumped, none
// selected) over 10,000 and 100,000 open calls, on each database kind.
// Beside it stand (a) the same three selections run as plain SELECTs
// through THstmt, every row read and nothing done to the calls, and (b) a
// hand-written set-based reference doing the same writes in one
// transaction: per action kind one UPDATE of the calls and one INSERT ...
// SELECT of the action rows (and of the queued messages), on a connection
// that commits as the programs do (SQLite: write-ahead log, synchronous
// FULL). Each round works on a new data area; the lines give the least,
// middle and most of the rounds. The tick's time per acted-on call at each
// size shows whether it grows linearly.
//
//   bench_escalation_bench [sqlite|postgres] [rounds=N] [calls...]
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "agents/escalation/escalationdata.h"
#include "agents/shell/lednumber.h"
#include "bench/durablepostgres.h"
#include "bench/rounds.h"
#include "framework/sql/desktopjournal.h"
#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/hdbc.h"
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
    return t.nsecsElapsed() / 1e9;
}

// The tick's writes done by hand as sets, in one transaction: the bump
// (UPDATE and its action rows), the notification (queued messages and
// their action rows), and the bump of the condition that selects nothing.
double SetBasedReference(EscalationFixture& f) {
    THdbc& db = f.Db();
    const QVariantMap now = {{"now", EscalationFixture::Moment()}};
    auto where = [](const char* condition) {
        return QStringLiteral(" from qxcalls c where c.stat='O' and (%1)")
            .arg(QString::fromLatin1(condition).replace(QLatin1String("callnumber"),
                                                        QLatin1String("c.callnumber")));
    };
    auto actions = [&](const char* condition, const QString& comment) {
        return QStringLiteral(
                   "insert into qxaction (callnumber, act_co, person_co, assigned, act_coment, "
                   "act_date, actnumber, completed) select c.callnumber, 'EACTION', 'ADMIN', "
                   "'ADMIN', '%1', :now, coalesce((select max(a.actnumber) from qxaction a where "
                   "a.callnumber = c.callnumber), 0) + 1, :now")
                   .arg(comment) +
               where(condition);
    };
    auto bump = [&](const char* condition) {
        Exec(db,
             QStringLiteral("update qxcalls set priority = case when priority + 1 > 100 then 100 "
                            "else priority + 1 end where stat='O' and (%1)")
                 .arg(QLatin1String(condition)));
        Exec(db,
             actions(condition, QStringLiteral("Escalation Agent automatically Increased priority "
                                               "level by 1 point(s)")),
             now);
    };
    QElapsedTimer t;
    t.start();
    TTransaction transaction(db);
    Exec(db,
         QStringLiteral("insert into qxoutmes (msgnum, mesuser, clicon, esubject, outmess, "
                        "datequeued, method, email_sys, email_adr) select (select "
                        "coalesce(max(msgnum), 0) from qxoutmes) + row_number() over (order by "
                        "c.callnumber), 'ADMIN', '', 'Call ' || cast(c.callnumber as integer), "
                        "'Severity ' || c.severity, :now, 'P', '', ''") +
             where(kNotified),
         now);
    Exec(db,
         actions(kNotified, QStringLiteral("Escalation Agent generated alarm email to user ADMIN")),
         now);
    bump(kBumped);
    bump(kNone);
    transaction.Commit();
    return t.nsecsElapsed() / 1e9;
}

constexpr double kGoal = 4;  // the tick at most this many times the reference (median)

struct TRound {
    double tick = 0, raw = 0, reference = 0;
    qint64 actedOn = 0, errors = 0, rows = 0;
};

TRound Round(Backend backend, int calls) {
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
    if (backend == Backend::Postgres) f.Exec("analyze");
    // The reference commits as durably as the agent does.
    UseDesktopJournal(f.Db());
    TRound r;
    if (!f.StartAgent()) {
        std::fprintf(stderr, "the agent did not start\n");
        r.errors = 1;
        return r;
    }
    r.raw = RawSelects(f, r.rows);
    QElapsedTimer t;
    t.start();
    f.Agent().Timer1Timer();
    r.tick = t.nsecsElapsed() / 1e9;
    r.actedOn = f.Agent().VrOutMail->Value() + f.Agent().VrPriorityEscal->Value();
    r.errors = f.Agent().VrNumErrors->Value();
    r.reference = SetBasedReference(f);
    return r;
}

// The median time per acted-on call, in ms, for the linearity line.
double Run(Backend backend, int calls, int rounds) {
    TRounds tick, raw, reference, ratio, rawRatio, perCall;
    qint64 actedOn = 0, errors = 0, rows = 0;
    for (int i = 0; i < rounds; ++i) {
        const TRound r = Round(backend, calls);
        tick.Add(r.tick);
        raw.Add(r.raw);
        reference.Add(r.reference);
        ratio.Add(r.reference > 0 ? r.tick / r.reference : 0);
        rawRatio.Add(r.raw > 0 ? r.tick / r.raw : 0);
        perCall.Add(r.actedOn ? r.tick * 1000.0 / r.actedOn : 0);
        actedOn = r.actedOn;
        errors += r.errors;
        rows = r.rows;
    }
    std::printf("%-8s %7d calls, %d rounds, %lld acted on, %lld errors\n", NameOf(backend), calls,
                rounds, qlonglong(actedOn), qlonglong(errors));
    std::printf("  tick                  %s s (%s ms per acted-on call)\n",
                tick.Text("%.3f").c_str(), perCall.Text("%.3f").c_str());
    std::printf("  (a) raw selects       %s s for %lld rows\n", raw.Text("%.3f").c_str(),
                qlonglong(rows));
    std::printf("  (b) set-based ref.    %s s\n", reference.Text("%.3f").c_str());
    std::printf("  tick / (a)            %s\n", rawRatio.Text("%.1fx").c_str());
    std::printf("  tick / (b)            %s   goal: median <= %.0fx: %s\n",
                ratio.Text("%.2fx").c_str(), kGoal, ratio.Median() <= kGoal ? "met" : "NOT met");
    std::fflush(stdout);
    return perCall.Median();
}

}  // namespace

int main(int argc, char** argv) {
    TestApplication();
    QList<Backend> backends = {Backend::Sqlite, Backend::Postgres};
    QList<int> sizes;
    int rounds = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "sqlite") == 0)
            backends = {Backend::Sqlite};
        else if (std::strcmp(argv[i], "postgres") == 0)
            backends = {Backend::Postgres};
        else if (std::strncmp(argv[i], "rounds=", 7) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 7));
        else
            sizes << std::atoi(argv[i]);
    }
    if (sizes.isEmpty()) sizes = {10000, 100000};
    UseDurablePostgres(backends.contains(Backend::Postgres));
    for (Backend b : backends) {
        QList<double> perCall;
        for (int n : sizes) perCall << Run(b, n, rounds);
        if (sizes.size() > 1 && perCall.first() > 0)
            std::printf(
                "%-8s linear: per acted-on call %.3f ms at %d calls, %.3f ms at %d (%.2fx)\n",
                NameOf(b), perCall.first(), sizes.first(), perCall.last(), sizes.last(),
                perCall.last() / perCall.first());
    }
    return 0;
}
