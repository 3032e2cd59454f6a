// The database layer against bare ODBC calls on the same driver: inserting
// row by row, inserting in bulk (beside PostgreSQL's COPY, or SQLite's
// prepared insert in one transaction), reading into a data set, reading
// through a statement and through the streaming reader, and opening a data
// set of one row by its key again and again. Each figure is run five times;
// the median rates are printed, then each ratio (median, min and max over
// the rounds) beside its goal. The data set and the reader read on a
// streaming connection (the data set on SQLite through the connection's
// streaming twin, on PostgreSQL through a cursor on the connection itself),
// so their goals are held to a bare read on a streaming connection too;
// the data set is also shown beside a bare read on the ordinary connection,
// where the driver holds the whole result first. Every bare read makes the
// texts strings, as the layer's reads do. Last, the
// memory a data set of 1,000,000 rows holds, and its peak while opening
// (resident size), beside the size of its values.
//
//   bench_odbc_bench [rows] [sqlite|postgres]     (default: 100000, both)
#include <malloc.h>
#include <sql.h>
#include <sqlext.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "bench/besttime.h"
#include "bench/durablepostgres.h"
#include "bench/peakmemory.h"
#include "bench/rounds.h"
#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/reader.h"
#include "tests/support/backends.h"
#include "tests/support/pgcluster.h"

namespace {

const char* kCreate =
    "create table bench (id integer not null primary key, code varchar(10), descr varchar(80), "
    "amount numeric(12,2))";
const char* kSelect = "select id, code, descr, amount from bench order by id";
// Most of the program's reads: one row by its key.
const char* kSelectOne = "select id, code, descr, amount from bench where id = :id";
const char* kBareSelectOne = "select id, code, descr, amount from bench where id = ?";
constexpr int kSmallReads = 2000;

QString Code(int i) { return QStringLiteral("C%1").arg(i % 1000); }
QString Descr(int i) { return QStringLiteral("Description of row %1").arg(i); }
double Amount(int i) { return i * 0.25; }

void Recreate(THdbc& db) {
    try {
        db.ExecSQL(QStringLiteral("drop table bench"));
    } catch (...) {
    }
    db.ExecSQL(QString::fromLatin1(kCreate));
}

void LayerInsert(THdbc& db, int rows) {
    TTransaction tr(db);
    THstmt s(db);
    s.SetSQL(QStringLiteral(
        "insert into bench (id, code, descr, amount) values (:id, :code, :descr, :amount)"));
    s.Prepare();
    for (int i = 0; i < rows; ++i) {
        s.ParamByName("id") = i;
        s.ParamByName("code") = Code(i);
        s.ParamByName("descr") = Descr(i);
        s.ParamByName("amount") = Amount(i);
        s.Execute();
    }
    tr.Commit();
}

void LayerBulk(THdbc& db, int rows) {
    TBulkInsert bulk(db, QStringLiteral("bench"), {"id", "code", "descr", "amount"});
    for (int i = 0; i < rows; ++i) bulk.Add({i, Code(i), Descr(i), Amount(i)});
    bulk.Finish();
}

void BareInsert(SQLHDBC dbc, bool sqlite, int rows) {
    SQLHSTMT st;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
    if (sqlite) {
        SQLExecDirect(st, (SQLCHAR*)"BEGIN IMMEDIATE", SQL_NTS);
    } else {
        SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0);
    }
    SQLPrepare(st, (SQLCHAR*)"insert into bench (id, code, descr, amount) values (?, ?, ?, ?)",
               SQL_NTS);
    SQLBIGINT id = 0;
    char code[16], descr[96];
    double amount = 0;
    SQLLEN idLen = sizeof id, codeLen = SQL_NTS, descrLen = SQL_NTS, amountLen = sizeof amount;
    SQLBindParameter(st, 1, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 19, 0, &id, 0, &idLen);
    SQLBindParameter(st, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, code, sizeof code,
                     &codeLen);
    SQLBindParameter(st, 3, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 80, 0, descr, sizeof descr,
                     &descrLen);
    SQLBindParameter(st, 4, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &amount, 0,
                     &amountLen);
    for (int i = 0; i < rows; ++i) {
        id = i;
        std::snprintf(code, sizeof code, "C%d", i % 1000);
        std::snprintf(descr, sizeof descr, "Description of row %d", i);
        amount = Amount(i);
        if (!SQL_SUCCEEDED(SQLExecute(st))) {
            std::fprintf(stderr, "bare insert failed at %d\n", i);
            break;
        }
    }
    if (sqlite) {
        SQLFreeStmt(st, SQL_CLOSE);
        SQLExecDirect(st, (SQLCHAR*)"COMMIT", SQL_NTS);
    } else {
        SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT);
        SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_ON, 0);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
}

// PostgreSQL's own bulk load of the same rows: psql's \copy from a file
// written beforehand (the time includes starting psql).
double Copy(const QString& database, int rows) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.tsv"));
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    for (int i = 0; i < rows; ++i)
        f.write(QStringLiteral("%1\t%2\t%3\t%4\n")
                    .arg(i)
                    .arg(Code(i), Descr(i))
                    .arg(Amount(i), 0, 'f', 2)
                    .toUtf8());
    f.close();
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ExeOther |
                                          QFileDevice::ReadOther);
    return SecondsOf([&] {
        PgCluster::Shared().Psql(database, QStringLiteral("\\copy bench from '%1'").arg(file));
    });
}

void Check(const char* what, int n, int rows, double sum, double want) {
    if (n != rows) std::fprintf(stderr, "%s read %d rows\n", what, n);
    if (sum != want) std::fprintf(stderr, "%s checksum %.2f, bare %.2f\n", what, sum, want);
}

// The checksum of the fetched row of a bench query, read with SQLGetData.
// The texts become strings, as every read of the layer makes them (its
// readers ask for the texts as strings): both sides do the same work.
double BareRowSum(SQLHSTMT st) {
    SQLBIGINT id;
    char code[16], descr[96];
    double amount;
    SQLLEN ind, codeLen, descrLen;
    SQLGetData(st, 1, SQL_C_SBIGINT, &id, sizeof id, &ind);
    SQLGetData(st, 2, SQL_C_CHAR, code, sizeof code, &codeLen);
    SQLGetData(st, 3, SQL_C_CHAR, descr, sizeof descr, &descrLen);
    SQLGetData(st, 4, SQL_C_DOUBLE, &amount, sizeof amount, &ind);
    return id + amount + QString::fromUtf8(code, codeLen).size() +
           QString::fromUtf8(descr, descrLen).size();
}

double BareRead(SQLHDBC dbc, int rows) {
    SQLHSTMT st;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
    SQLExecDirect(st, (SQLCHAR*)kSelect, SQL_NTS);
    double sum = 0;
    int n = 0;
    while (SQL_SUCCEEDED(SQLFetch(st))) {
        sum += BareRowSum(st);
        ++n;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    if (n != rows) std::fprintf(stderr, "bare read %d rows\n", n);
    return sum;
}

double DataSetRead(THdbc& db, int rows) {
    TOEDataSet ds(&db);
    ds.SetSQL(QString::fromLatin1(kSelect));
    ds.Open();
    double sum = 0;
    for (ds.First(); !ds.Eof(); ds.Next())
        sum += ds.Fields(0).AsInteger() + ds.Fields(3).AsFloat() + ds.Fields(1).AsString().size() +
               ds.Fields(2).AsString().size();
    if (ds.RecordCount() != rows) std::fprintf(stderr, "data set read %d rows\n", ds.RecordCount());
    return sum;
}

double StatementRead(THdbc& db, int rows) {
    THstmt s(db);
    s.SetSQL(QString::fromLatin1(kSelect));
    s.Execute();
    double sum = 0;
    int n = 0;
    while (s.Fetch()) {
        sum += s.Column(0).toLongLong() + s.Column(3).toDouble() + s.Column(1).toString().size() +
               s.Column(2).toString().size();
        ++n;
    }
    if (n != rows) std::fprintf(stderr, "statement read %d rows\n", n);
    return sum;
}

double ReaderRead(THdbc& db, int rows) {
    TOEReader r(db);
    r.SetSQL(QString::fromLatin1(kSelect));
    r.Open();
    double sum = 0;
    int n = 0;
    while (r.Next()) {
        sum += r.AsInteger(0) + r.AsFloat(3) + r.AsString(1).size() + r.AsString(2).size();
        ++n;
    }
    if (n != rows) std::fprintf(stderr, "reader read %d rows\n", n);
    return sum;
}

// Opens a data set of one row anew for each of kSmallReads keys.
double DataSetSmall(THdbc& db, int rows) {
    double sum = 0;
    for (int i = 0; i < kSmallReads; ++i) {
        TOEDataSet ds(&db);
        ds.SetSQL(QString::fromLatin1(kSelectOne));
        ds.ParamByName("id") = (i * 7919) % rows;
        ds.Open();
        sum += ds.Fields(0).AsInteger() + ds.Fields(3).AsFloat() + ds.Fields(1).AsString().size() +
               ds.Fields(2).AsString().size();
    }
    return sum;
}

double BareSmall(SQLHDBC dbc, int rows) {
    double sum = 0;
    for (int i = 0; i < kSmallReads; ++i) {
        SQLHSTMT st;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
        SQLBIGINT key = (i * 7919) % rows;
        SQLLEN keyLen = sizeof key;
        SQLBindParameter(st, 1, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 19, 0, &key, 0,
                         &keyLen);
        SQLExecDirect(st, (SQLCHAR*)kBareSelectOne, SQL_NTS);
        if (SQL_SUCCEEDED(SQLFetch(st))) {
            sum += BareRowSum(st);
        }
        SQLFreeHandle(SQL_HANDLE_STMT, st);
    }
    return sum;
}

struct Figure {
    const char* name;
    const char* note;
    TRounds layer, reference;  // seconds
    double goal = 0;           // of layer / reference; 0: none
};

// The rates (median) and the ratio of the times, over the rounds, beside the goal.
void Print(int rows, const Figure& f) {
    const TFigures q = f.layer.Over(f.reference).Figures();
    std::printf("%-8s %14.0f %14.0f %8.2f %8.2f %8.2f  %-8s %s\n", f.name,
                rows / f.layer.Figures().median, rows / f.reference.Figures().median, q.median,
                q.min, q.max,
                f.goal > 0 ? qPrintable(QStringLiteral("<= %1 %2")
                                            .arg(f.goal)
                                            .arg(q.median <= f.goal ? QStringLiteral("met")
                                                                    : QStringLiteral("NOT met")))
                           : "",
                f.note);
}

// A data set of many rows: the memory it holds after opening (the heap in
// use, and the row store alone) beside the size of the raw values (8 bytes
// a number, the bytes of each text).
void Memory(THdbc& db, int rows) {
    Recreate(db);
    LayerBulk(db, rows);
    double raw = 0;
    for (int i = 0; i < rows; ++i)
        raw += 8 + Code(i).toUtf8().size() + Descr(i).toUtf8().size() + 8;
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
    // The peak resident size counts from here.
    ResetPeak();
    const long rssBefore = long(HeldMb() * 1024);
    TOEDataSet ds(&db);
    ds.SetSQL(QString::fromLatin1(kSelect));
    ds.Open();
    const size_t after = mallinfo2().uordblks + mallinfo2().hblkhd;
    const long peak = long(PeakMb() * 1024);
    std::printf(
        "data set of %d rows: raw values %.1f MB, held %.1f MB (%.2fx; row store %.1f MB), "
        "peak while opening %.1f MB (%.2fx the raw values)\n",
        ds.RecordCount(), raw / 1e6, (after - before) / 1e6, (after - before) / raw,
        ds.RowMemory() / 1e6, (peak - rssBefore) / 1e3, (peak - rssBefore) * 1e3 / raw);
}

QString DatabaseOf(const QString& connectString) {
    return QRegularExpression(QStringLiteral("Database=([^;]+)")).match(connectString).captured(1);
}

void Run(Backend backend, int rows) {
    TestDatabase database(backend);
    auto db = database.Connect();
    const bool sqlite = db->IsSqlite();
    SQLHDBC dbc = static_cast<SQLHDBC>(db->Handle());
    auto streaming = db->StreamingTwin();
    streaming->Connect();

    Figure insert{"insert", "(prepared statement, row by row, one transaction)", {}, {}};
    Figure bulk{"bulk",
                sqlite ? "(bulk insert; bare: prepared insert in one transaction)"
                       : "(bulk insert; reference: COPY through psql \\copy)",
                {},
                {}};
    Figure read{"read",
                "(data set, all rows kept in memory; bare read on a streaming connection)",
                {},
                {},
                1.1};
    Figure readPlain{"read*", "(the same data set; bare read on the ordinary connection)", {}, {}};
    Figure stream{"stream", "(statement: row by row; bare read on the same connection)", {}, {}};
    Figure reader{"reader", "(streaming reader; bare read on a streaming connection)", {}, {}, 1.0};
    Figure small{"small", "(data set of one row by key, opened anew; reads/s)", {}, {}};
    SQLHDBC streamingDbc = static_cast<SQLHDBC>(streaming->Handle());
    for (int rep = 0; rep < kRounds; ++rep) {
        Recreate(*db);
        insert.layer.Add(SecondsOf([&] { LayerInsert(*db, rows); }));
        Recreate(*db);
        insert.reference.Add(SecondsOf([&] { BareInsert(dbc, sqlite, rows); }));
        Recreate(*db);
        bulk.layer.Add(SecondsOf([&] { LayerBulk(*db, rows); }));
        if (sqlite) {
            bulk.reference.Add(insert.reference.Values().back());
        } else {
            Recreate(*db);
            bulk.reference.Add(Copy(DatabaseOf(database.ConnectString()), rows));
        }
        double bareSum = 0;
        const double bare = SecondsOf([&] { bareSum = BareRead(dbc, rows); });
        const double bareStreamed = SecondsOf([&] { BareRead(streamingDbc, rows); });
        double sum = 0;
        read.layer.Add(SecondsOf([&] { sum = DataSetRead(*db, rows); }));
        read.reference.Add(bareStreamed);
        readPlain.layer.Add(read.layer.Values().back());
        readPlain.reference.Add(bare);
        Check("data set", rows, rows, sum, bareSum);
        stream.layer.Add(SecondsOf([&] { sum = StatementRead(*db, rows); }));
        stream.reference.Add(bare);
        Check("statement", rows, rows, sum, bareSum);
        reader.layer.Add(SecondsOf([&] { sum = ReaderRead(*db, rows); }));
        reader.reference.Add(SecondsOf([&] { BareRead(streamingDbc, rows); }));
        Check("reader", rows, rows, sum, bareSum);
        const double bareSmall = SecondsOf([&] { bareSum = BareSmall(dbc, rows); });
        small.layer.Add(SecondsOf([&] { sum = DataSetSmall(*db, rows); }));
        small.reference.Add(bareSmall);
        Check("small", kSmallReads, kSmallReads, sum, bareSum);
    }
    std::printf("driver %s, %d rows, %d rounds\n", db->DriverName().toUtf8().constData(), rows,
                kRounds);
    std::printf("%-8s %14s %14s %8s %8s %8s  %-8s\n", "", "layer rows/s", "bare rows/s", "ratio",
                "min", "max", "goal");
    for (const Figure* f : {&insert, &bulk, &read, &readPlain, &stream, &reader}) Print(rows, *f);
    Print(kSmallReads, small);
    Memory(*db, 1000000);
    std::printf("\n");
}

void Usage() {
    std::printf(
        "usage: bench_odbc_bench [rows] [sqlite|postgres]\n"
        "  Measures the database layer against bare ODBC on each database kind\n"
        "  (default: 100000 rows, both kinds; PostgreSQL in a throw-away cluster)\n"
        "  and the memory of a data set of 1,000,000 rows.\n");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rows = 100000;
    const char* only = nullptr;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "sqlite" || a == "postgres") {
            only = argv[i];
        } else if (a.toInt() > 0) {
            rows = a.toInt();
        } else {
            Usage();
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }
    UseDurablePostgres(!only || std::strcmp(only, "postgres") == 0);
    if (!only || std::strcmp(only, "sqlite") == 0) Run(Backend::Sqlite, rows);
    if (!only || std::strcmp(only, "postgres") == 0) Run(Backend::Postgres, rows);
    return 0;
}
