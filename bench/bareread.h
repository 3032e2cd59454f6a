// A bare read through ODBC itself, the reference of the benchmarks that time
// a layer over it: the statement run with SQLExecDirect on the connection's
// handle and every column of every row fetched as text with SQLGetData, no
// blocks, no cells, no values made.
//
//   const qint64 rows = BareOdbcRead(*db, "select * from qxcalls");
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <QByteArray>
#include <QString>
#include <cstdio>

#include "platform/odbc/hdbc.h"
#include "platform/odbc/sqltext.h"

// The text follows the system's convention ("::" is one colon) and takes no
// parameters. Reads at most `most` rows (all when negative); returns the
// rows read (-1 when the statement failed).
inline qint64 BareOdbcRead(THdbc& db, const QString& sql, qint64 most = -1) {
    db.Connect();
    SQLHSTMT st = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(db.Handle()), &st);
    QByteArray text = ParseSql(sql).text.toUtf8();
    if (!SQL_SUCCEEDED(SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS))) {
        std::fprintf(stderr, "bare read failed: %s\n", text.constData());
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        return -1;
    }
    SQLSMALLINT columns = 0;
    SQLNumResultCols(st, &columns);
    char buf[8192];
    qint64 rows = 0;
    while ((most < 0 || rows < most) && SQL_SUCCEEDED(SQLFetch(st))) {
        for (SQLUSMALLINT c = 1; c <= columns; ++c) {
            SQLLEN ind = 0;
            // A value longer than the buffer comes in pieces.
            while (SQLGetData(st, c, SQL_C_CHAR, buf, sizeof buf, &ind) == SQL_SUCCESS_WITH_INFO) {
            }
        }
        ++rows;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return rows;
}
