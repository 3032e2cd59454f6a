#include "platform/odbc/hdbc.h"

#include "platform/odbc/connectstring.h"
#include "platform/odbc/diag.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/sqlitelibraryguard.h"
#include "platform/odbc/sqltext.h"

using odbcdiag::Check;

namespace {

// Rows a streaming PostgreSQL connection asks the server for at a time.
constexpr int kStreamFetchRows = 2000;

// One environment for the process; the driver manager wants it alive while
// any connection exists.
SQLHENV SharedEnv() {
    static SQLHENV env = [] {
        SQLHENV h = SQL_NULL_HENV;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h)))
            throw EOdbcError(QStringLiteral("Cannot start the ODBC driver manager"));
        SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return h;
    }();
    return env;
}

}  // namespace

struct THdbc::Impl {
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
    bool inTransaction = false;
    bool sqlite = false;
    QString driverName;
    // The login the connection was made with: a twin logs in the same way
    // even when UserName and Password were changed after connecting.
    QString userName;
    QString password;
    std::unique_ptr<THdbc> spareTwin;  // kept for the next reader
    std::shared_ptr<const void> session;
};

THdbc::THdbc() : d(std::make_unique<Impl>()) {}

THdbc::~THdbc() {
    try {
        Disconnect();
    } catch (...) {
    }
}

void THdbc::Connect() {
    if (d->connected) return;
    GuardSqliteConnections();
    SQLHENV env = SharedEnv();
    if (d->dbc == SQL_NULL_HDBC)
        Check(SQLAllocHandle(SQL_HANDLE_DBC, env, &d->dbc), SQL_HANDLE_ENV, env, "SQLAllocHandle");
    if (LoginTimeout > 0)
        SQLSetConnectAttr(d->dbc, SQL_ATTR_LOGIN_TIMEOUT,
                          reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(LoginTimeout)), 0);
    QString cs = ConnectString;
    if (cs.isEmpty()) {
        if (DataSource.isEmpty())
            throw EOdbcError(QStringLiteral("No data source name given"), QStringLiteral("IM002"));
        cs = QStringLiteral("DSN=") + BraceConnectValue(DataSource);
    }
    // Each driver ignores the other's keywords.
    if (StreamResults)
        cs += QStringLiteral(";StepAPI=1;UseDeclareFetch=1;Fetch=%1").arg(kStreamFetchRows);
    if (!UserName.isEmpty() && !cs.contains(QLatin1String("UID="), Qt::CaseInsensitive))
        cs += QStringLiteral(";UID=") + BraceConnectValue(UserName);
    if (!Password.isEmpty() && !cs.contains(QLatin1String("PWD="), Qt::CaseInsensitive))
        cs += QStringLiteral(";PWD=") + BraceConnectValue(Password);
    QByteArray in = cs.toUtf8();
    // The completed string the driver hands back holds the password: it is
    // never kept or shown.
    SQLCHAR out[2048];
    SQLSMALLINT outLen = 0;
    SQLRETURN rc = SQLDriverConnect(d->dbc, nullptr, reinterpret_cast<SQLCHAR*>(in.data()), SQL_NTS,
                                    out, sizeof out, &outLen, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        try {
            odbcdiag::Throw(SQL_HANDLE_DBC, d->dbc, "Connect");
        } catch (...) {
            SQLFreeHandle(SQL_HANDLE_DBC, d->dbc);
            d->dbc = SQL_NULL_HDBC;
            throw;
        }
    }
    d->connected = true;
    d->session = std::make_shared<const int>(0);
    d->userName = UserName;
    d->password = Password;
    d->driverName = GetInfoString(SQL_DRIVER_NAME);
    d->sqlite = d->driverName.contains(QLatin1String("sqlite"), Qt::CaseInsensitive);
}

std::unique_ptr<THdbc> THdbc::StreamingTwin() const {
    auto twin = std::make_unique<THdbc>();
    twin->DataSource = DataSource;
    twin->ConnectString = ConnectString;
    twin->UserName = d->connected ? d->userName : UserName;
    twin->Password = d->connected ? d->password : Password;
    twin->LoginTimeout = LoginTimeout;
    twin->StreamResults = true;
    return twin;
}

std::unique_ptr<THdbc> THdbc::TakeStreamingTwin() {
    std::unique_ptr<THdbc> twin = std::move(d->spareTwin);
    if (twin) {
        // A connection the server has dropped meanwhile is replaced.
        SQLUINTEGER dead = SQL_CD_FALSE;
        SQLRETURN rc = SQLGetConnectAttr(static_cast<SQLHDBC>(twin->Handle()),
                                         SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
        if (!SQL_SUCCEEDED(rc) || dead == SQL_CD_TRUE) twin.reset();
    }
    if (!twin) {
        twin = StreamingTwin();
        twin->Connect();
    }
    return twin;
}

void THdbc::KeepStreamingTwin(std::unique_ptr<THdbc> twin) {
    if (!twin || !d->connected || d->spareTwin || !twin->Connected() || twin->InTransaction())
        return;
    d->spareTwin = std::move(twin);
}

void THdbc::Disconnect() {
    d->spareTwin.reset();
    d->session.reset();  // the statements on it learn that their handles go
    if (d->dbc == SQL_NULL_HDBC) return;
    if (d->connected) {
        if (d->inTransaction) {
            try {
                Rollback();
            } catch (...) {
            }
        }
        SQLDisconnect(d->dbc);
    }
    SQLFreeHandle(SQL_HANDLE_DBC, d->dbc);
    d->dbc = SQL_NULL_HDBC;
    d->connected = false;
    d->inTransaction = false;
}

bool THdbc::Connected() const { return d->connected; }

QString THdbc::GetInfoString(unsigned short infoType) const {
    if (!d->connected) throw EDatabaseUsage(QStringLiteral("The connection is not open"));
    char buf[1024] = {0};
    SQLSMALLINT len = 0;
    Check(SQLGetInfo(d->dbc, infoType, buf, sizeof buf, &len), SQL_HANDLE_DBC, d->dbc,
          "SQLGetInfo");
    return QString::fromUtf8(buf);
}

QString THdbc::DriverName() const { return d->connected ? d->driverName : QString(); }
QString THdbc::DatabaseName() const { return GetInfoString(SQL_DATABASE_NAME); }
bool THdbc::IsSqlite() const { return d->sqlite; }

// SQLite's driver: autocommit stays on and the transaction is written out as
// statements (BEGIN IMMEDIATE takes the write lock at once, so two writers
// queue instead of failing late; BEGIN EXCLUSIVE also keeps readers out
// where the journal lets it). Both wait at most the data source's Timeout for
// the lock. Other drivers: autocommit off and SQLEndTran.
void THdbc::StartTransact(bool exclusive) {
    Connect();
    if (d->inTransaction) throw EDatabaseUsage(QStringLiteral("A transaction is already running"));
    if (d->sqlite) {
        ExecSQL(exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        Check(SQLSetConnectAttr(d->dbc, SQL_ATTR_AUTOCOMMIT,
                                reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
              SQL_HANDLE_DBC, d->dbc, "StartTransact");
    }
    d->inTransaction = true;
}

void THdbc::Commit() {
    if (!d->inTransaction) return;
    if (d->sqlite) {
        ExecSQL(QStringLiteral("COMMIT"));
    } else {
        Check(SQLEndTran(SQL_HANDLE_DBC, d->dbc, SQL_COMMIT), SQL_HANDLE_DBC, d->dbc, "Commit");
        SQLSetConnectAttr(d->dbc, SQL_ATTR_AUTOCOMMIT,
                          reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    }
    d->inTransaction = false;
}

void THdbc::Rollback() {
    if (!d->inTransaction) return;
    d->inTransaction = false;
    if (d->sqlite) {
        ExecSQL(QStringLiteral("ROLLBACK"));
    } else {
        SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, d->dbc, SQL_ROLLBACK);
        SQLSetConnectAttr(d->dbc, SQL_ATTR_AUTOCOMMIT,
                          reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        Check(rc, SQL_HANDLE_DBC, d->dbc, "Rollback");
    }
}

bool THdbc::InTransaction() const { return d->inTransaction; }

void THdbc::ExecSQL(const QString& sql) {
    Connect();
    SQLHSTMT st = SQL_NULL_HSTMT;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, d->dbc, &st), SQL_HANDLE_DBC, d->dbc, "SQLAllocHandle");
    // The same text convention as every statement: "::" is one colon; a
    // parameter has no value here, so it is refused.
    const ParsedSql parsed = ParseSql(sql);
    if (!parsed.markers.isEmpty()) {
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        throw EDatabaseUsage(QStringLiteral("ExecSQL takes no parameters: %1").arg(sql));
    }
    QByteArray text = parsed.text.toUtf8();
    SQLRETURN rc = SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
        try {
            odbcdiag::Throw(SQL_HANDLE_STMT, st, "ExecSQL");
        } catch (...) {
            SQLFreeHandle(SQL_HANDLE_STMT, st);
            throw;
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
}

void* THdbc::EnvHandle() const { return SharedEnv(); }
void* THdbc::Handle() const { return d->dbc; }
std::weak_ptr<const void> THdbc::Session() const { return d->session; }

TTransaction::TTransaction(THdbc& db, Mode mode) : db_(db) {
    own_ = !(mode == kJoinOpen && db_.InTransaction());
    if (own_) db_.StartTransact(mode == kExclusive);
}

TTransaction::~TTransaction() {
    if (own_ && !done_) {
        try {
            db_.Rollback();
        } catch (...) {
        }
    }
}

void TTransaction::Commit() {
    if (own_ && !done_) db_.Commit();
    done_ = true;
}

void TTransaction::Rollback() {
    if (own_ && !done_) db_.Rollback();
    done_ = true;
}

namespace {
// psqlODBC's own connection attributes: the cursor switch (UseDeclareFetch)
// and the rows each FETCH asks for.
constexpr SQLINTEGER kPgUseDeclareFetch = 65539;
constexpr SQLINTEGER kPgFetch = 65541;
}  // namespace

TStreamedReads::TStreamedReads(THdbc& db) {
    if (!db.Connected() || db.IsSqlite() || db.StreamResults) return;
    SQLHDBC dbc = static_cast<SQLHDBC>(db.Handle());
    SQLINTEGER on = 0, fetch = 0;
    if (!SQL_SUCCEEDED(SQLGetConnectAttr(dbc, kPgUseDeclareFetch, &on, 0, nullptr)) || on) return;
    SQLGetConnectAttr(dbc, kPgFetch, &fetch, 0, nullptr);
    if (!SQL_SUCCEEDED(
            SQLSetConnectAttr(dbc, kPgUseDeclareFetch, reinterpret_cast<SQLPOINTER>(1), 0)))
        return;
    SQLSetConnectAttr(dbc, kPgFetch, reinterpret_cast<SQLPOINTER>(SQLLEN(kStreamFetchRows)), 0);
    dbc_ = dbc;
    fetch_ = fetch;
}

TStreamedReads::~TStreamedReads() {
    if (!dbc_) return;
    SQLHDBC dbc = static_cast<SQLHDBC>(dbc_);
    SQLSetConnectAttr(dbc, kPgFetch, reinterpret_cast<SQLPOINTER>(SQLLEN(fetch_)), 0);
    SQLSetConnectAttr(dbc, kPgUseDeclareFetch, reinterpret_cast<SQLPOINTER>(0), 0);
}
