// The structure check's row checks at the speed of the database's own
// reading: per kind, the reference and mandatory checks of the calls table
// over a number of calls (a few of them with a client that does not exist)
// beside the database's anti-join (LEFT JOIN … IS NULL) of the same
// reference columns plus a plain "select *" of the table read to the end;
// then the definition check of every table (each in five rounds: median,
// min, max), and the peak memory of the
// definition check of an actions table of 1,000,000 rows (describing a table
// reads none of its rows: the figure does not grow with them).
//
//   bench_verify_bench [calls] [sqlite|postgres]     (default: 100000)
#include <QDateTime>
#include <QFile>
#include <cstdio>
#include <cstring>

#include "admin/verify/dataverify.h"
#include "bench/besttime.h"
#include "bench/quietprogress.h"
#include "bench/rounds.h"
#include "bench/runkinds.h"
#include "framework/schema/dictionary.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/reader.h"
#include "tests/support/dataarea.h"
#include "tests/support/testapp.h"

namespace {

void Fill(THdbc& db, int calls) {
    TBulkInsert clients(db, QStringLiteral("qxclient"), {"code", "clname"});
    for (int i = 0; i < 500; ++i)
        clients.Add({QStringLiteral("CL%1").arg(i), QStringLiteral("Client %1").arg(i)});
    clients.Finish();
    const QDateTime base(QDate(2024, 1, 1), QTime(8, 0));
    TBulkInsert c(
        db, QStringLiteral("qxcalls"),
        {"callnumber", "dateopen", "open_by", "client_co", "currasgn", "probdesc", "stat"});
    for (int i = 0; i < calls; ++i)
        c.Add({1000 + i, base.addSecs(i * 60), QStringLiteral("ADMIN"),
               // one call in a thousand names a client that does not exist
               i % 1000 ? QStringLiteral("CL%1").arg(i % 500) : QStringLiteral("GONE%1").arg(i),
               QStringLiteral("ADMIN"), QStringLiteral("Printer on floor %1 jams").arg(i % 9),
               i % 3 ? QStringLiteral("C") : QStringLiteral("O")});
    c.Finish();
}

constexpr int kDefinitionRows = 1000000;

// Resident memory of this process in kB: now, or its peak since the last
// ResetPeak.
qint64 MemoryKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ')[0].toLongLong();
    return -1;
}
void ResetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

qint64 ReadAll(THdbc& db, const QString& sql) {
    TOEReader r(db);
    r.SetSQL(sql);
    r.Open();
    qint64 n = 0;
    while (r.Next()) {
        for (int i = 0; i < r.ColumnCount(); ++i) (void)r.Value(i);
        ++n;
    }
    return n;
}

void Run(Backend b, int calls) {
    TestDataArea area(b);
    auto db = area.Connect();
    Fill(*db, calls);
    db->ExecSQL("UPDATE qxddtabl SET uppop = 'N'");
    db->ExecSQL("UPDATE qxddtabl SET uppop = 'Y' WHERE code = 'QXCALLS'");
    const TSqlDialect& dialect = TSqlDialect::ForKind(area.Kind());

    QuietProgress progress;
    int findings = 0;
    const TRounds checks = MillisRounds([&] {
        progress.errors.clear();
        TDataVerify verify(*db, dialect, progress);
        TVerifyOptions o;
        o.references = o.mandatory = true;
        verify.Run(o, area.ConnectString());
        findings = int(progress.errors.size());
    });

    const TDictionary dict = TDictionary::LoadFromDatabase(*db);
    int refColumns = 0;
    const TRounds own = MillisRounds([&] {
        refColumns = 0;
        for (const TDictField* f : dict.StoredFields(QStringLiteral("QXCALLS"))) {
            if (f->ref_table.isEmpty() || f->ref_key.isEmpty()) continue;
            ++refColumns;
            ReadAll(*db, QStringLiteral("select t.%1 from qxcalls t left join %2 r on r.%3 = t.%1 "
                                        "where t.%1 is not null and r.%3 is null")
                             .arg(f->field_name.toLower(), f->ref_table.toLower(),
                                  f->ref_key.toLower()));
        }
        ReadAll(*db, QStringLiteral("select * from qxcalls"));
    });

    db->ExecSQL("UPDATE qxddtabl SET uppop = 'Y'");
    const TRounds definitions = MillisRounds([&] {
        TDataVerify verify(*db, dialect, progress);
        TVerifyOptions o;
        o.definitions = true;
        verify.Run(o, area.ConnectString());
    });
    const int tables = int(dict.Tables().size());

    {
        TBulkInsert actions(*db, QStringLiteral("qxaction"),
                            {"callnumber", "actnumber", "act_coment"});
        for (int i = 0; i < kDefinitionRows; ++i)
            actions.Add({1000 + i % calls, i / calls + 1,
                         QStringLiteral("Action %1 on the printer of floor %2").arg(i).arg(i % 9)});
        actions.Finish();
    }
    db->ExecSQL("UPDATE qxddtabl SET uppop = 'N'");
    db->ExecSQL("UPDATE qxddtabl SET uppop = 'Y' WHERE code = 'QXACTION'");
    const qint64 startKb = MemoryKb("VmRSS:");
    ResetPeak();
    {
        TDataVerify verify(*db, dialect, progress);
        TVerifyOptions o;
        o.definitions = true;
        verify.Run(o, area.ConnectString());
    }
    const qint64 peakKb = MemoryKb("VmHWM:");

    std::printf("%s, %d calls: %d findings, %d reference columns\n", NameOf(b), calls, findings,
                refColumns);
    PrintRatio(qPrintable(QStringLiteral("%1: reference and mandatory checks beside the anti-joins "
                                         "plus select *")
                              .arg(QLatin1String(NameOf(b)))),
               checks, own, 3.0, "ms");
    std::printf("%s: definition check of all %d tables ", NameOf(b), tables);
    PrintFigures(definitions, "ms");
    std::printf(
        "\n%s: definition check of qxaction with %d rows: peak memory %.1f MB, %.1f MB above the "
        "start\n",
        NameOf(b), kDefinitionRows, peakKb / 1024.0, (peakKb - startKb) / 1024.0);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    TestApplication();
    return RunOnEachKind(argc, argv, 100000, Run);
}
