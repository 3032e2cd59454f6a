/*
 * Wraps one ODBC connection for reading table layouts. DriverConnect allocates the environment and
 * connection handles, and Execute runs SQL on a fresh statement handle each time. The column
 * queries go through a cache of described tables. A table is described by a select that returns no
 * row, then corrected from SQLColumns for nullability and, on SQLite, for declared types.
 * Diagnostics from all three handles are shown as messages unless quiet_ is set, which HasTable
 * uses to probe silently.
 */
#include "admin/odbc/schemareader.h"

#include <sql.h>
#include <sqlext.h>

#include <QRegularExpression>

#include "framework/login/datamodulebase.h"
#include "platform/odbc/connectstring.h"
#include "platform/odbc/diag.h"
#include "platform/ui/messages.h"

namespace {

SQLHANDLE H(void* h) { return static_cast<SQLHANDLE>(h); }

// The driver's type in the check's terms: ODBC 3 date-times and dates keep
// their ODBC 2 codes, and every varying character column is a character one.
int CheckType(int odbcType) {
    // For example, a driver that reports SQL_WVARCHAR is stored as SQL_CHAR, and any code not
    // listed passes through unchanged.
    switch (odbcType) {
        case SQL_TYPE_TIMESTAMP:
            return SQL_TIMESTAMP;
        case SQL_TYPE_DATE:
            return SQL_DATE;
        case SQL_VARCHAR:
        case SQL_WVARCHAR:
        case SQL_WCHAR:
            return SQL_CHAR;
        default:
            return odbcType;
    }
}

// SQLite keeps the declared type only: "NUMERIC(10,2)" -> 2, 10, 2.
struct TDeclared {
    int type = 0;
    int size = 0;
    int scale = 0;
};
// Accepts a base name made of letters and spaces, with an optional size and scale in parentheses,
// and any missing part reads as 0. For example, "VARCHAR(40)" gives SQL_CHAR, 40, 0. A base it
// does not know, such as BLOB, or text it cannot parse gives nothing, which leaves the driver's
// description in place.
std::optional<TDeclared> ParseDeclared(const QString& declared) {
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*([A-Za-z ]+?)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?\s*$)"));
    const QRegularExpressionMatch m = re.match(declared);
    if (!m.hasMatch()) return std::nullopt;
    const QString base = m.captured(1).toUpper();
    TDeclared d;
    d.size = m.captured(2).toInt();
    d.scale = m.captured(3).toInt();
    if (base.endsWith(QLatin1String("CHAR")) || base == QLatin1String("CHARACTER"))
        d.type = SQL_CHAR;
    else if (base == QLatin1String("NUMERIC") || base == QLatin1String("DECIMAL"))
        d.type = SQL_NUMERIC;
    else if (base == QLatin1String("TIMESTAMP") || base == QLatin1String("DATETIME"))
        d.type = SQL_TIMESTAMP;
    else if (base == QLatin1String("DATE"))
        d.type = SQL_DATE;
    else if (base == QLatin1String("INTEGER") || base == QLatin1String("INT"))
        d.type = SQL_INTEGER;
    else if (base == QLatin1String("BIGINT"))
        d.type = SQL_BIGINT;
    else if (base == QLatin1String("TEXT"))
        d.type = SQL_LONGVARCHAR;
    else
        return std::nullopt;
    return d;
}

// Reads one result column as UTF-8 text, and NULL or a failed read gives an empty string. Because
// len reports the full length, a value of 256 bytes or more is read in two parts: the first 255
// bytes plus the terminator go into buf, and the rest follows.
QString ColumnText(SQLHSTMT st, SQLUSMALLINT col) {
    QByteArray buf(256, '\0');
    SQLLEN len = 0;
    SQLRETURN rc = SQLGetData(st, col, SQL_C_CHAR, buf.data(), buf.size(), &len);
    if (!SQL_SUCCEEDED(rc) || len == SQL_NULL_DATA) return QString();
    if (len >= buf.size()) {  // longer than the buffer: read the rest
        QByteArray rest(len - buf.size() + 2, '\0');
        SQLLEN more = 0;
        SQLGetData(st, col, SQL_C_CHAR, rest.data(), rest.size(), &more);
        return QString::fromUtf8(buf.constData()) + QString::fromUtf8(rest.constData());
    }
    return QString::fromUtf8(buf.constData(), int(len));
}

}  // namespace

TODBC::TODBC() = default;

TODBC::~TODBC() {
    cache_.clear();
    CloseHandles();
}

// A full connect string is used as given, with UID and PWD appended only when the string lacks
// them. Otherwise a DSN= string is built, and when DataSourceNamesLogin holds for the source, the
// user and password are left off. Example: source Calls with user admin and no password gives
// DSN=Calls;UID=admin, each value passed through BraceConnectValue.
QString TODBC::LoginConnectString(const QString& dataSource, const QString& user,
                                  const QString& password, const QString& fullConnectString) {
    QString cs = fullConnectString;
    if (cs.isEmpty()) {
        cs = QStringLiteral("DSN=") + BraceConnectValue(dataSource);
        if (DataSourceNamesLogin(dataSource)) return cs;
    }
    if (!user.isEmpty() && !cs.contains(QLatin1String("UID="), Qt::CaseInsensitive))
        cs += QStringLiteral(";UID=") + BraceConnectValue(user);
    if (!password.isEmpty() && !cs.contains(QLatin1String("PWD="), Qt::CaseInsensitive))
        cs += QStringLiteral(";PWD=") + BraceConnectValue(password);
    return cs;
}

// SQL_CLOSE discards any pending results before the handle is freed, and with no statement the
// call does nothing.
void TODBC::FreeStatement() {
    if (stmt_) {
        SQLFreeStmt(H(stmt_), SQL_CLOSE);
        SQLFreeHandle(SQL_HANDLE_STMT, H(stmt_));
        stmt_ = nullptr;
    }
}

// Handles are freed children first, as ODBC requires: the statement, then the connection after it
// is disconnected, then the environment.
void TODBC::CloseHandles() {
    FreeStatement();
    if (dbc_) {
        SQLDisconnect(H(dbc_));
        SQLFreeHandle(SQL_HANDLE_DBC, H(dbc_));
        dbc_ = nullptr;
    }
    if (env_) {
        SQLFreeHandle(SQL_HANDLE_ENV, H(env_));
        env_ = nullptr;
    }
    connected_ = false;
}

void TODBC::ShowErrorList() {
    if (quiet_) return;
    // Each diagnostic record gets its own message box, showing environment records first, then
    // connection records, then statement records.
    QStringList records = odbcdiag::Messages(SQL_HANDLE_ENV, H(env_));
    records += odbcdiag::Messages(SQL_HANDLE_DBC, H(dbc_));
    records += odbcdiag::Messages(SQL_HANDLE_STMT, H(stmt_));
    for (const QString& r : records) ui::ShowError(r, window_, QStringLiteral("ODBC Error"));
}

// Any earlier connection is closed first, so a failed call leaves the object disconnected and
// holding no handles. The ODBC 3 version is set on the environment before the connection handle is
// allocated.
bool TODBC::DriverConnect(QWidget* window, const QString& connectString) {
    window_ = window;
    connected_ = false;
    CloseHandles();
    SQLHANDLE env = SQL_NULL_HANDLE;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return false;
    env_ = env;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHANDLE dbc = SQL_NULL_HANDLE;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        ShowErrorList();
        return false;
    }
    dbc_ = dbc;
    QByteArray in = connectString.toUtf8();
    SQLSMALLINT outLen = 0;
    // With SQL_DRIVER_NOPROMPT and no window, the driver never shows its own dialog, and the
    // completed string is not requested.
    const SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(in.data()),
                                          SQL_NTS, nullptr, 0, &outLen, SQL_DRIVER_NOPROMPT);
    if (rc == SQL_ERROR || rc == SQL_INVALID_HANDLE || rc == SQL_NO_DATA) {
        ShowErrorList();
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        dbc_ = nullptr;
        return false;
    }
    // Kept for reconnecting only (it holds the password). The string as
    // given: the SQLite driver completes it without its driver, which then
    // connects to nothing.
    connectString_ = connectString;
    SQLCHAR driver[256] = {0};
    SQLSMALLINT driverLen = 0;
    // The driver name sets sqlite_, which makes ReadCatalogue take types from the declared type
    // text.
    SQLGetInfo(dbc, SQL_DRIVER_NAME, driver, sizeof driver, &driverLen);
    sqlite_ = QString::fromUtf8(reinterpret_cast<const char*>(driver))
                  .contains(QLatin1String("sqlite"), Qt::CaseInsensitive);
    connected_ = true;
    return true;
}

// Each call frees the previous statement, so the results of an earlier Execute are lost. An empty
// SQL returns false without messages. A positive MaxRows caps the rows returned. Only SQL_SUCCESS
// from the execute counts as success.
bool TODBC::Execute() {
    if (!connected_) return false;
    FreeStatement();
    SQLHANDLE st = SQL_NULL_HANDLE;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, H(dbc_), &st))) {
        ShowErrorList();
        return false;
    }
    stmt_ = st;
    if (SQL.isEmpty()) return false;
    if (MaxRows > 0)
        SQLSetStmtAttr(st, SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(SQLULEN(MaxRows)), 0);
    QByteArray text = SQL.toUtf8();
    if (SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS) != SQL_SUCCESS) {
        ShowErrorList();
        return false;
    }
    SQLSMALLINT cols = 0;
    if (SQLNumResultCols(st, &cols) != SQL_SUCCESS) {
        ShowErrorList();
        return false;
    }
    noResultColumns_ = cols == 0;
    return true;
}

bool TODBC::ExecSQL(const QString& statement, int rowLimit) {
    MaxRows = rowLimit;
    SQL = statement;
    return Execute();
}

// Autocommit is off for the run and back on afterwards. The first failing statement stops the loop
// and everything is rolled back; otherwise all statements are committed. A failed commit is
// reported and gives false.
bool TODBC::ExecInTransaction(const QStringList& statements) {
    if (!connected_) return false;
    SQLSetConnectAttr(H(dbc_), SQL_ATTR_AUTOCOMMIT,
                      reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    bool ok = true;
    for (const QString& s : statements)
        if (!(ok = ExecSQL(s))) break;
    FreeStatement();
    const SQLRETURN end = SQLEndTran(SQL_HANDLE_DBC, H(dbc_), ok ? SQL_COMMIT : SQL_ROLLBACK);
    if (ok && !SQL_SUCCEEDED(end)) {
        ShowErrorList();
        ok = false;
    }
    SQLSetConnectAttr(H(dbc_), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                      0);
    return ok;
}

// Reconnects with the saved connect string, runs the statement with a one-row limit, then
// describes tableName again so the cache follows any change. The result reports only whether the
// statement ran.
bool TODBC::ExecAndRefresh(const QString& statement, const QString& tableName) {
    FreeStatement();
    const QString cs = connectString_;
    DriverConnect(window_, cs);
    const bool ran = ExecSQL(statement, 1);
    LoadTableColumns(tableName);
    return ran;
}

// A cached name answers at once. Otherwise the table is described with messages suppressed, so a
// missing table gives false and adds no cache entry.
bool TODBC::HasTable(const QString& tableName) {
    for (const TCachedTable& t : cache_)
        if (t.name.compare(tableName, Qt::CaseInsensitive) == 0) return true;
    quiet_ = true;
    const bool found = LoadTableColumns(tableName);
    quiet_ = false;
    return found;
}

bool TODBC::LoadTableColumns(const QString& tableName) {
    // An older entry of the same name, in any case, is dropped first, so a table appears at most
    // once after a load.
    cache_.removeIf(
        [&](const TCachedTable& t) { return t.name.compare(tableName, Qt::CaseInsensitive) == 0; });
    TCachedTable table{tableName, {}};
    if (!Describe(table)) return false;
    cache_ << table;
    return true;
}

bool TODBC::Describe(TCachedTable& table) {
    // The result columns of a statement that reads no row: a large table
    // costs no more than an empty one.
    if (!ExecSQL(QStringLiteral("Select * from ") + table.name + QStringLiteral(" where 1=0")))
        return false;
    SQLHSTMT st = H(stmt_);
    SQLSMALLINT cols = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(st, &cols))) {
        ShowErrorList();
        return false;
    }
    for (SQLUSMALLINT i = 1; i <= cols; ++i) {
        SQLSMALLINT nameLen = 0;
        // This first call asks only for the name length, so the second call can size the buffer
        // with room for the terminator.
        SQLDescribeCol(st, i, nullptr, 0, &nameLen, nullptr, nullptr, nullptr, nullptr);
        QByteArray name(nameLen + 1, '\0');
        SQLSMALLINT type = 0, scale = 0, nullable = SQL_NULLABLE_UNKNOWN;
        SQLULEN size = 0;
        SQLDescribeCol(st, i, reinterpret_cast<SQLCHAR*>(name.data()), SQLSMALLINT(name.size()),
                       &nameLen, &type, &size, &scale, &nullable);
        TOdbcColumn c;
        c.name = QString::fromUtf8(name.constData(), nameLen);
        c.dataType = CheckType(type);
        c.columnSize = int(size);
        // Nullability and scale are kept as text, the form in which SQLColumns gives them, so
        // ReadCatalogue can overwrite them directly.
        c.nullable = QString::number(nullable);
        c.scale = QString::number(scale);
        table.columns << c;
    }
    FreeStatement();
    ReadCatalogue(table);
    return true;
}

// Nullability as the catalogue tells it (the SQLite driver describes every
// result column as nullable) and, on SQLite, the declared types.
void TODBC::ReadCatalogue(TCachedTable& table) {
    SQLHANDLE st = SQL_NULL_HANDLE;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, H(dbc_), &st))) return;
    bool found = false;
    // The name is tried as given, then in lower case, then in upper case, stopping at the first
    // spelling that returns rows. A failing SQLColumns call ends the search.
    for (const QString& name : {table.name, table.name.toLower(), table.name.toUpper()}) {
        QByteArray t = name.toUtf8();
        if (!SQL_SUCCEEDED(SQLColumns(st, nullptr, 0, nullptr, 0,
                                      reinterpret_cast<SQLCHAR*>(t.data()), SQL_NTS, nullptr, 0)))
            break;
        while (SQL_SUCCEEDED(SQLFetch(st))) {
            found = true;
            // Columns 4, 6 and 11 of the SQLColumns result are COLUMN_NAME, TYPE_NAME and
            // NULLABLE.
            const QString column = ColumnText(st, 4);
            const QString typeName = ColumnText(st, 6);
            const QString nullable = ColumnText(st, 11);
            for (TOdbcColumn& c : table.columns) {
                if (c.name.compare(column, Qt::CaseInsensitive) != 0) continue;
                if (!nullable.isEmpty()) c.nullable = nullable;
                if (!sqlite_) continue;
                if (const std::optional<TDeclared> d = ParseDeclared(typeName)) {
                    c.dataType = d->type;
                    c.columnSize = d->size;
                    c.scale = QString::number(d->scale);
                }
            }
        }
        SQLFreeStmt(st, SQL_CLOSE);
        if (found) break;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
}

const TODBC::TCachedTable* TODBC::Cached(const QString& tableName) {
    // The cache is searched from the end, and on a miss the table is loaded and its appended entry
    // returned. The pointer points into cache_ and stays valid only until the cache next changes.
    for (int i = int(cache_.size()) - 1; i >= 0; --i)
        if (cache_[i].name.compare(tableName, Qt::CaseInsensitive) == 0) return &cache_[i];
    if (!LoadTableColumns(tableName)) return nullptr;
    return &cache_.last();
}

std::optional<TOdbcColumn> TODBC::FindColumn(const QString& tableName, const QString& columnName) {
    const TCachedTable* t = Cached(tableName);
    if (!t) return std::nullopt;
    for (int i = int(t->columns.size()) - 1; i >= 0; --i)
        if (t->columns[i].name.compare(columnName, Qt::CaseInsensitive) == 0) return t->columns[i];
    return std::nullopt;
}

int TODBC::ColumnCount(const QString& tableName) {
    const TCachedTable* t = Cached(tableName);
    // -1 marks a table that could not be described, as distinct from one with no columns.
    return t ? int(t->columns.size()) : -1;
}

QString TODBC::ColumnName(const QString& tableName, int index) {
    const TCachedTable* t = Cached(tableName);
    if (!t || index < 0 || index >= t->columns.size()) return QString();
    return t->columns[index].name;
}
