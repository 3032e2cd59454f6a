// The similar-calls search over 100,000 calls: same client and two whole
// keywords in the problem description, on SQLite and on PostgreSQL, beside a
// bare "select count(*)" with the same WHERE (what the database itself needs
// to find the rows, without the display columns and joins).
//
//   bench_similar_calls_bench [calls]     (default: 100000)
#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>
#include <functional>

#include "bench/besttime.h"
#include "bench/durablepostgres.h"
#include "bench/rounds.h"
#include "client/calls/similarcalls.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectrows.h"
#include "tests/support/dataarea.h"

namespace {

// Call i takes text i % 6, and its %1 takes i % 13, so the same six wordings repeat across every
// client with varying numbers.
const char* const kProblems[] = {
    "The printer toner on floor %1 is low",      "Printer jammed again on floor %1",
    "Cannot log in after the update (%1)",       "Toner for the printer: order %1 more",
    "Mail stuck in the outbox since %1 o'clock", "Monitor flickers, cable %1 replaced"};

// Inserts calls numbered 1 to calls, one minute apart from 8:00 on the base day. The client is i %
// 200, so CL7 holds the calls with i % 200 == 7: 500 of 100,000. A call is open only when i % 3 ==
// 0.
void FillCalls(THdbc& db, int calls) {
    const QDateTime base(QDate(2024, 1, 1), QTime(8, 0));
    TBulkInsert c(db, QStringLiteral("qxcalls"),
                  {"callnumber", "dateopen", "client_co", "cldep_co", "clper_co", "typemajr",
                   "typeminr", "probdesc", "stat"});
    for (int i = 0; i < calls; ++i)
        c.Add({1 + i, base.addSecs(i * 60), QStringLiteral("CL%1").arg(i % 200),
               QStringLiteral("D%1").arg(i % 7), QStringLiteral("P%1").arg(i % 900),
               QStringLiteral("HARDWARE"), QStringLiteral("PRINTER"),
               QString::fromLatin1(kProblems[i % 6]).arg(i % 13),
               i % 3 ? QStringLiteral("C") : QStringLiteral("O")});
    c.Finish();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // QByteArray::toInt gives 0 for text that is not a number, so a bad argument falls into the
    // usage message below, as does a negative count.
    const int calls = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    if (calls <= 0) {
        std::printf("usage: bench_similar_calls_bench [calls]   (default 100000)\n");
        return 2;
    }
    UseDurablePostgres();
    std::printf("similar calls: same client, keywords \"printer toner\" (whole words), %d calls\n",
                calls);
    for (Backend b : {Backend::Sqlite, Backend::Postgres}) {
        // A new data area for each kind, so both kinds are filled with the same rows.
        TestDataArea area(b);
        auto db = area.Connect();
        FillCalls(*db, calls);
        const TSqlDialect& dialect = TSqlDialect::ForKind(area.Kind());
        TSimilarCallSearch search;
        search.Clients = TSimilarCallSearch::SameClient;
        search.Client = QStringLiteral("CL7");
        search.DescriptionKeywords = QStringLiteral("printer toner");
        QVariantMap params;
        // Statement fills params with the values its placeholders need, and the count below reuses
        // the same map.
        const QString sql = search.Statement(dialect, params);
        // The count keeps the text from " WHERE " up to the last " ORDER BY ". For "select a, b
        // from qxcalls join x … WHERE c ORDER BY d" it becomes "select count(*) from qxcalls WHERE
        // c", which drops the display columns and joins but keeps every condition and parameter.
        const qsizetype where = sql.indexOf(QLatin1String(" WHERE "));
        const qsizetype order = sql.lastIndexOf(QLatin1String(" ORDER BY "));
        const QString count =
            QStringLiteral("select count(*) from qxcalls") + sql.mid(where, order - where);
        SelectRows(*db, count, params);  // warm the cache for both
        int found = 0, counted = 0;
        TRounds searchSeconds, countSeconds;
        // Each round times the search and then the count, back to back, so both figures come from
        // the same state of the machine.
        for (int r = 0; r < kRounds; ++r) {
            searchSeconds.Add(SecondsOf([&] { found = SelectRows(*db, sql, params).Count(); }));
            countSeconds.Add(
                SecondsOf([&] { counted = SelectRows(*db, count, params).Value(0, 0).toInt(); }));
        }
        // Both statements share the WHERE, so their row numbers should agree. A difference is
        // printed, and the ratio is still printed after it.
        if (found != counted) std::printf("  mismatch: %d found, %d counted\n", found, counted);
        PrintRatio(qPrintable(QStringLiteral("%1: %2 similar calls found, beside count(*)")
                                  .arg(QLatin1String(NameOf(b)))
                                  .arg(found)),
                   searchSeconds, countSeconds, 0);
    }
    return 0;
}
