// The analysis cube of the calls beside the database's own count: for
// 100,000 and 1,000,000 calls (with clients, departments, contacts, users
// and call types), the cube built from the calls' record source, the same
// counts done by the database in one GROUP BY (client x status over the
// same joins) and the rows merely read, the cube file's save and load times and its size.
//
//   bench_cube_bench [calls...] [sqlite|postgres]   (default: 100000 1000000, both)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "bench/durablepostgres.h"
#include "framework/calls/callcube.h"
#include "platform/cube/cube.h"
#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/reader.h"
#include "tests/support/dataarea.h"
#include "tests/support/pgcluster.h"

namespace {

constexpr int kClients = 200;
constexpr int kDepartments = 5;  // per client, codes shared between clients
constexpr int kContacts = 20;    // per client, codes shared between clients
constexpr int kUsers = 60;
constexpr int kMajors = 20;
constexpr int kMinors = 100;

double Seconds(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e9;
}

void Bulk(THdbc& db, const QString& table, const QStringList& columns, qint64 rows,
          const std::function<QVariantList(qint64)>& row) {
    TBulkInsert bulk(db, table, columns);
    for (qint64 i = 0; i < rows; ++i) bulk.Add(row(i));
    bulk.Finish();
}

void Seed(THdbc& db, qint64 calls) {
    Bulk(db, "qxclient", {"code", "clname"}, kClients, [](qint64 i) {
        return QVariantList{QString("CL%1").arg(i), QString("Client %1").arg(i)};
    });
    Bulk(db, "qxclidep", {"cl_code", "depcode", "depname"}, kClients * kDepartments, [](qint64 i) {
        const qint64 c = i / kDepartments, d = i % kDepartments;
        return QVariantList{QString("CL%1").arg(c), QString("D%1").arg(d),
                            QString("Department %1 of %2").arg(d).arg(c)};
    });
    Bulk(db, "qxclicon", {"cl_code", "clpercode", "surname"}, kClients * kContacts, [](qint64 i) {
        const qint64 c = i / kContacts, p = i % kContacts;
        return QVariantList{QString("CL%1").arg(c), QString("P%1").arg(p),
                            QString("Surname %1").arg(i % 997)};
    });
    Bulk(db, "qxusers", {"code", "sname"}, kUsers, [](qint64 i) {
        return QVariantList{QString("U%1").arg(i), QString("User %1").arg(i)};
    });
    Bulk(db, "qxptmajr", {"code", "descmajr"}, kMajors, [](qint64 i) {
        return QVariantList{QString("M%1").arg(i), QString("Major %1").arg(i)};
    });
    Bulk(db, "qxptminr", {"code", "maj_code", "descminr"}, kMinors, [](qint64 i) {
        return QVariantList{QString("N%1").arg(i), QString("M%1").arg(i % kMajors),
                            QString("Minor %1").arg(i)};
    });
    const QDateTime start(QDate(2022, 1, 1), QTime(9, 0));
    Bulk(db, "qxcalls",
         {"callnumber", "stat", "client_co", "cldep_co", "clper_co", "currasgn", "typemajr",
          "typeminr", "dateopen", "analy_1", "analy_2", "analy_3", "priority", "covintsla",
          "covextsla"},
         calls, [&](qint64 i) {
             const quint64 h = quint64(i) * 2654435761u;
             const QDate opened = start.date().addDays(qint64(h % 1095));
             return QVariantList{i + 1,
                                 (h >> 3) % 3 ? "C" : "O",
                                 QString("CL%1").arg((h >> 5) % kClients),
                                 QString("D%1").arg((h >> 13) % kDepartments),
                                 QString("P%1").arg((h >> 17) % kContacts),
                                 QString("U%1").arg((h >> 7) % kUsers),
                                 QString("M%1").arg((h >> 11) % kMajors),
                                 QString("N%1").arg((h >> 19) % kMinors),
                                 QDateTime(opened, start.time()),
                                 opened.year(),
                                 opened.month(),
                                 opened.weekNumber(),
                                 50,
                                 0,
                                 0};
         });
}

// The database's count of client x status over the record source's joins.
qint64 GroupBy(THdbc& db) {
    const QString source = CallCubeRecordSource();
    const QString from = source.mid(source.indexOf(" from "));
    THstmt s(db);
    s.SetSQL("select qxclient.clname, qxcalls.stat, count(qxcalls.callnumber)" + from +
             " group by qxclient.clname, qxcalls.stat");
    s.Execute();
    qint64 total = 0;
    while (s.Fetch()) total += s.Column(2).toLongLong();
    return total;
}

void Run(Backend b, qint64 calls) {
    TestDataArea area(b);
    auto db = area.Connect();
    const double seed = Seconds([&] { Seed(*db, calls); });

    qint64 grouped = 0;
    const double groupBy = Seconds([&] { grouped = GroupBy(*db); });
    qint64 cells = 0;
    const double read = Seconds([&] {
        TOEReader r(*db);
        r.SetSQL(CallCubeRecordSource());
        r.Open();
        while (r.Next())
            for (int i = 0; i < r.ColumnCount(); ++i) cells += r.Cell(i).tag != TCell::Null;
    });
    TCube cube(*db);
    cube.RecordSource = CallCubeRecordSource();
    const double build = Seconds([&] { cube.Refresh(); });
    SetCallCubeLayout(cube);
    const double slice = Seconds([&] { cube.Slice(); });

    QTemporaryDir dir;
    const QString file = dir.filePath("quenolap.cub");
    const double save = Seconds([&] { cube.SaveToFile(file, 1); });
    TCube loaded(*db);
    const double load = Seconds([&] { loaded.LoadFromFile(file); });

    std::printf(
        "%-8s %8lld calls (seeded in %.1f s): GROUP BY %.3f s, the rows read alone %.3f s, "
        "cube build %.3f s (%.2fx), "
        "client x status slice %.3f s; %lld encoded rows; save %.3f s, load %.3f s, "
        "file %.1f MB; totals %s\n",
        NameOf(b), qlonglong(calls), seed, groupBy, read, build, build / groupBy, slice,
        qlonglong(cube.Data().RowCount()), save, load, QFileInfo(file).size() / 1e6,
        grouped == cube.Total() && loaded.Total() == calls && cube.Total() == calls ? "agree"
                                                                                    : "DIFFER");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QList<qint64> sizes;
    QList<Backend> backends;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "sqlite")
            backends << Backend::Sqlite;
        else if (a == "postgres")
            backends << Backend::Postgres;
        else
            sizes << a.toLongLong();
    }
    if (sizes.isEmpty()) sizes = {100000, 1000000};
    if (backends.isEmpty()) {
        backends << Backend::Sqlite;
        if (PgCluster::Available()) backends << Backend::Postgres;
    }
    UseDurablePostgres(backends.contains(Backend::Postgres));
    for (Backend b : backends)
        for (qint64 n : sizes) Run(b, n);
    return 0;
}
