// How fast ordered units become resources, on each database kind: building
// the candidates of 5,000 order lines (20,000 units) beside a raw SELECT of
// those lines, and generating 1,000 resources (each with its line's count
// and audit line, all or none of each) beside one transaction of the bare
// INSERTs and UPDATEs.
//
//   bench_po_resource_bench [sqlite|postgres] [lines]
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "bench/rounds.h"
#include "bench/runkinds.h"
#include "client/purchasing/resourcecandidates.h"
#include "framework/login/rights.h"
#include "framework/sql/systemlog.h"
#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "tests/support/dataarea.h"
#include "tests/support/testapp.h"

namespace {

constexpr int kLinesPerOrder = 4;
constexpr int kUnitsPerLine = 4;
constexpr int kGenerated = 1000;

void Fill(THdbc& db, int lines) {
    db.ExecSQL(QStringLiteral("insert into qxrestyp (code, rtypedesc) values ('PC', 'PCs')"));
    db.ExecSQL(QStringLiteral("update qxsysact set recaudit = 'T' where id = 'RSGN'"));
    const QDateTime ordered(QDate(2026, 3, 2), QTime(0, 0));
    const int orders = lines / kLinesPerOrder;
    {
        TBulkInsert h(db, "qxpohead", {"ponumber", "podate", "vendcode", "status"});
        for (int o = 1; o <= orders; ++o) h.Add({o, ordered, "ACME", "O"});
        h.Finish();
    }
    {
        TBulkInsert d(db, "qxpodetl",
                      {"ponumber", "polineno", "itemcode", "itemdesc", "qty", "resalloc",
                       "manufact", "costcentre", "comments"});
        for (int o = 1; o <= orders; ++o)
            for (int l = 1; l <= kLinesPerOrder; ++l)
                d.Add({o, l, QStringLiteral("I%1L%2").arg(o).arg(l), "Desktop", kUnitsPerLine, 0,
                       "HP", "IT", "Ordered"});
        d.Finish();
    }
}

qint64 RawSelect(THdbc& db) {
    THstmt s(db);
    s.SetSQL(QStringLiteral(
        "select d.ponumber, d.polineno, d.itemdesc, d.itemcode, d.qty, d.resalloc, d.manufact, "
        "d.costcentre, d.comments, h.vendcode, h.podate from qxpodetl d "
        "inner join qxpohead h on h.ponumber = d.ponumber "
        "where coalesce(d.resalloc, 0) < d.qty order by d.ponumber, d.polineno"));
    s.Execute();
    qint64 rows = 0;
    QVector<QVariant> row;
    while (s.Fetch()) {
        s.TakeRow(row);  // every value read, as any reader of the lines would
        ++rows;
    }
    return rows;
}

void Run(Backend backend, int lines) {
    TestDataArea area(backend);
    auto db = area.Connect();
    QElapsedTimer t;
    t.start();
    Fill(*db, lines);
    std::printf("%s: %d order lines filled in %.1f s\n", NameOf(backend), lines,
                t.elapsed() / 1000.0);

    // Each in turn, round by round.
    qint64 raw = 0;
    QList<TResourceCandidate> candidates;
    TRounds rawMs, buildMs;
    for (int run = 0; run < kRounds; ++run) {
        t.restart();
        raw = RawSelect(*db);
        rawMs.Add(t.nsecsElapsed() / 1e6);
        candidates.clear();  // freeing the last list is not building this one
        t.restart();
        candidates = BuildCandidates(*db);
        buildMs.Add(t.nsecsElapsed() / 1e6);
    }
    PrintRatio(qPrintable(QStringLiteral("%1: %2 candidates built, beside the raw SELECT of %3 "
                                         "lines")
                              .arg(QLatin1String(NameOf(backend)))
                              .arg(candidates.size())
                              .arg(raw)),
               buildMs, rawMs, 2.0, "ms");

    // As the window writes them: whether the event is audited read once.
    // Each round generates the resources of candidates of its own, and the
    // bare writes as many rows.
    TRounds generateMs, bareMs;
    for (int round = 0; round < kRounds; ++round) {
        const int from = round * kGenerated;
        t.restart();
        const bool audited = EventAudited(*db, QStringLiteral("RSGN"));
        const auto audit = [&db, audited](const QString&, const QString& text) {
            if (audited)
                WriteSystemLog(*db, QDateTime::currentDateTime(), QStringLiteral("ADMIN"), text);
        };
        TResourceGenerator generator(*db);
        for (int i = from; i < from + kGenerated && i < candidates.size(); ++i) {
            TResourceCandidate& c = candidates[i];
            c.ResourceTypeCode = QStringLiteral("PC");
            c.GenResource = QStringLiteral("Yes");
            generator.Generate(c, audit);
        }
        generator.Finish();
        generateMs.Add(t.nsecsElapsed() / 1e6);

        // The same writes, bare, in one transaction (other codes, the same lines).
        t.restart();
        {
            TTransaction transaction(*db);
            THstmt insert(*db);
            insert.SetSQL(QStringLiteral(
                "insert into qxresour (code, resdesc, restycode, manufact, purcode, costcentr, "
                "comments, vendor, slacode, curcl, curcldept, curclper) values (:code, "
                "'Desktop', 'PC', 'HP', :po, 'IT', 'Ordered', 'ACME', 0, '', '', '')"));
            THstmt raise(*db);
            raise.SetSQL(
                QStringLiteral("update qxpodetl set resalloc = resalloc + 1 "
                               "where ponumber = :po and polineno = :line"));
            for (int i = from; i < from + kGenerated && i < candidates.size(); ++i) {
                const TResourceCandidate& c = candidates.at(i);
                insert.ParamByName(QStringLiteral("code")) = QStringLiteral("X%1").arg(i);
                insert.ParamByName(QStringLiteral("po")) = c.PoNumber;
                insert.Execute();
                raise.ParamByName(QStringLiteral("po")) = c.PoNumber;
                raise.ParamByName(QStringLiteral("line")) = c.LineNo;
                raise.Execute();
                WriteSystemLog(*db, QDateTime::currentDateTime(), QStringLiteral("ADMIN"),
                               QStringLiteral("bare"));
            }
            transaction.Commit();
        }
        bareMs.Add(t.nsecsElapsed() / 1e6);
    }
    PrintRatio(qPrintable(QStringLiteral("%1: %2 resources generated, beside one transaction of "
                                         "the bare writes")
                              .arg(QLatin1String(NameOf(backend)))
                              .arg(kGenerated)),
               generateMs, bareMs, 3.0, "ms");
}

}  // namespace

int main(int argc, char** argv) {
    TestApplication();
    return RunOnEachKind(argc, argv, 5000, Run);
}
