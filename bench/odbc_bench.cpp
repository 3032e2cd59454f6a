// Inserts and reads back 100,000 rows through the database layer and through
// bare ODBC calls on the same driver, and prints both rates and their ratio.
//
//   bench_odbc_bench [rows] [sqlite|postgres]
#include <sql.h>
#include <sqlext.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>

#include "platform/odbc/dataset.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "tests/support/backends.h"

namespace {

const char* kCreate = "create table bench (id integer not null primary key, code varchar(10), descr varchar(80), amount numeric(12,2))";

double LayerInsert(THdbc& db, int rows) {
    QElapsedTimer t;
    t.start();
    TTransaction tr(db);
    THstmt s(db);
    s.SetSQL(QStringLiteral("insert into bench (id, code, descr, amount) values (:id, :code, :descr, :amount)"));
    s.Prepare();
    for (int i = 0; i < rows; ++i) {
        s.ParamByName("id") = i;
        s.ParamByName("code") = QStringLiteral("C%1").arg(i % 1000);
        s.ParamByName("descr") = QStringLiteral("Description of row %1").arg(i);
        s.ParamByName("amount") = i * 0.25;
        s.Execute();
    }
    tr.Commit();
    return t.nsecsElapsed() / 1e9;
}

double LayerRead(THdbc& db, int rows, double* checksum) {
    QElapsedTimer t;
    t.start();
    TOEDataSet ds(&db);
    ds.SetSQL(QStringLiteral("select id, code, descr, amount from bench order by id"));
    ds.Open();
    double sum = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        sum += ds.Fields(0).AsInteger() + ds.Fields(3).AsFloat() + ds.Fields(1).AsString().size() +
               ds.Fields(2).AsString().size();
    }
    *checksum = sum;
    if (ds.RecordCount() != rows) std::fprintf(stderr, "layer read %d rows\n", ds.RecordCount());
    return t.nsecsElapsed() / 1e9;
}

// The streaming path: a statement read row by row, nothing kept.
double StatementRead(THdbc& db, int rows, double* checksum) {
    QElapsedTimer t;
    t.start();
    THstmt s(db);
    s.SetSQL(QStringLiteral("select id, code, descr, amount from bench order by id"));
    s.Execute();
    double sum = 0;
    int n = 0;
    while (s.Fetch()) {
        sum += s.Column(0).toLongLong() + s.Column(3).toDouble() + s.Column(1).toString().size() +
               s.Column(2).toString().size();
        ++n;
    }
    *checksum = sum;
    if (n != rows) std::fprintf(stderr, "statement read %d rows\n", n);
    return t.nsecsElapsed() / 1e9;
}

double BareInsert(SQLHDBC dbc, bool sqlite, int rows) {
    QElapsedTimer t;
    t.start();
    SQLHSTMT st;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
    if (sqlite) {
        SQLExecDirect(st, (SQLCHAR*)"BEGIN IMMEDIATE", SQL_NTS);
    } else {
        SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0);
    }
    SQLPrepare(st, (SQLCHAR*)"insert into bench (id, code, descr, amount) values (?, ?, ?, ?)", SQL_NTS);
    SQLBIGINT id = 0;
    char code[16], descr[96];
    double amount = 0;
    SQLLEN idLen = sizeof id, codeLen = SQL_NTS, descrLen = SQL_NTS, amountLen = sizeof amount;
    SQLBindParameter(st, 1, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 19, 0, &id, 0, &idLen);
    SQLBindParameter(st, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, code, sizeof code, &codeLen);
    SQLBindParameter(st, 3, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 80, 0, descr, sizeof descr, &descrLen);
    SQLBindParameter(st, 4, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &amount, 0, &amountLen);
    for (int i = 0; i < rows; ++i) {
        id = i;
        std::snprintf(code, sizeof code, "C%d", i % 1000);
        std::snprintf(descr, sizeof descr, "Description of row %d", i);
        amount = i * 0.25;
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
    return t.nsecsElapsed() / 1e9;
}

double BareRead(SQLHDBC dbc, int rows, double* checksum) {
    QElapsedTimer t;
    t.start();
    SQLHSTMT st;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
    SQLExecDirect(st, (SQLCHAR*)"select id, code, descr, amount from bench order by id", SQL_NTS);
    double sum = 0;
    int n = 0;
    while (SQL_SUCCEEDED(SQLFetch(st))) {
        SQLBIGINT id;
        char code[16], descr[96];
        double amount;
        SQLLEN ind;
        SQLGetData(st, 1, SQL_C_SBIGINT, &id, sizeof id, &ind);
        SQLGetData(st, 2, SQL_C_CHAR, code, sizeof code, &ind);
        SQLGetData(st, 3, SQL_C_CHAR, descr, sizeof descr, &ind);
        SQLGetData(st, 4, SQL_C_DOUBLE, &amount, sizeof amount, &ind);
        sum += id + amount + std::strlen(code) + std::strlen(descr);
        ++n;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    *checksum = sum;
    if (n != rows) std::fprintf(stderr, "bare read %d rows\n", n);
    return t.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const Backend backend = (argc > 2 && std::strcmp(argv[2], "postgres") == 0) ? Backend::Postgres : Backend::Sqlite;
    TestDatabase database(backend);
    auto db = database.Connect();

    db->ExecSQL(QString::fromLatin1(kCreate));
    const double layerInsert = LayerInsert(*db, rows);
    double layerSum = 0;
    double stmtSum = 0;
    const double stmtRead = StatementRead(*db, rows, &stmtSum);
    const double layerRead = LayerRead(*db, rows, &layerSum);

    db->ExecSQL(QStringLiteral("drop table bench"));
    db->ExecSQL(QString::fromLatin1(kCreate));
    const bool sqlite = db->IsSqlite();
    const double bareInsert = BareInsert(static_cast<SQLHDBC>(db->Handle()), sqlite, rows);
    double bareSum = 0;
    const double bareRead = BareRead(static_cast<SQLHDBC>(db->Handle()), rows, &bareSum);

    std::printf("driver %s, %d rows\n", db->DriverName().toUtf8().constData(), rows);
    std::printf("%-8s %14s %14s %8s\n", "", "layer rows/s", "bare rows/s", "ratio");
    std::printf("%-8s %14.0f %14.0f %8.2f\n", "insert", rows / layerInsert, rows / bareInsert, layerInsert / bareInsert);
    std::printf("%-8s %14.0f %14.0f %8.2f   (data set: all rows kept in memory)\n", "read", rows / layerRead, rows / bareRead, layerRead / bareRead);
    std::printf("%-8s %14.0f %14.0f %8.2f   (statement: row by row)\n", "stream", rows / stmtRead, rows / bareRead, stmtRead / bareRead);
    if (layerSum != bareSum) std::printf("checksums differ: %.2f vs %.2f\n", layerSum, bareSum);
    return 0;
}
