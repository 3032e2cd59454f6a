#include "platform/odbc/hstmt.h"

#include <sql.h>
#include <sqlext.h>

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <vector>

#include "platform/odbc/diag.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/sqltext.h"

using odbcdiag::Check;
using odbcvalue::Kind;

namespace {

struct BoundParam {
    QByteArray bytes;
    qint64 integer = 0;
    double real = 0;
    SQLLEN indicator = 0;
};

}  // namespace

struct THstmt::Impl {
    SQLHSTMT h = SQL_NULL_HSTMT;
    ParsedSql parsed;
    bool parsedValid = false;
    bool prepared = false;
    bool hasResult = false;
    QVector<QVariant> values;        // one per distinct parameter
    QVector<int> slotOfMarker;       // marker index -> values index
    QHash<QString, int> slotOfName;  // lower-case name -> values index
    QStringList names;               // distinct names, as first written
    std::vector<BoundParam> bound;
    std::vector<TColumnInfo> columns;
    QVector<QVariant> row;
    long rowCount = -1;
};

THstmt::THstmt(THdbc& db) : db_(db), d(std::make_unique<Impl>()) {}

THstmt::~THstmt() {
    if (d->h != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, d->h);
}

void THstmt::SetSQL(const QString& sql) {
    Close();
    sql_ = sql;
    d->prepared = false;
    d->parsed = ParseSql(sql);
    d->values.clear();
    d->slotOfMarker.clear();
    d->slotOfName.clear();
    d->names.clear();
    for (const QString& m : d->parsed.markers) {
        if (m.isEmpty()) {
            d->slotOfMarker << d->values.size();
            d->values << QVariant();
            continue;
        }
        const QString key = m.toLower();
        auto it = d->slotOfName.find(key);
        if (it == d->slotOfName.end()) {
            it = d->slotOfName.insert(key, d->values.size());
            d->values << QVariant();
            d->names << m;
        }
        d->slotOfMarker << it.value();
    }
    d->parsedValid = true;
}

void THstmt::SetRawSQL(const QString& text) {
    SetSQL(QString());  // closes the cursor and drops every parameter
    sql_ = text;
    d->parsed.text = text;
}

QStringList THstmt::ParamNames() const { return d->names; }

QVariant& THstmt::ParamByName(const QString& name) {
    auto it = d->slotOfName.find(name.toLower());
    if (it == d->slotOfName.end())
        throw EDatabaseUsage(QStringLiteral("Parameter '%1' not found").arg(name));
    return d->values[it.value()];
}

QVariant& THstmt::Param(int position) {
    if (position < 0 || position >= d->slotOfMarker.size())
        throw EDatabaseUsage(QStringLiteral("Parameter %1 out of range").arg(position));
    return d->values[d->slotOfMarker[position]];
}

int THstmt::ParamCount() const { return d->slotOfMarker.size(); }

void THstmt::ClearParams() {
    for (QVariant& v : d->values) v = QVariant();
}

void THstmt::Allocate() {
    db_.Connect();
    if (d->h != SQL_NULL_HSTMT) return;
    SQLHDBC dbc = db_.Handle();
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &d->h), SQL_HANDLE_DBC, dbc, "SQLAllocHandle");
}

void* THstmt::Handle() const { return d->h; }

void THstmt::Prepare() {
    if (!d->parsedValid) throw EDatabaseUsage(QStringLiteral("No statement text"));
    Allocate();
    SQLFreeStmt(d->h, SQL_CLOSE);
    QByteArray text = d->parsed.text.toUtf8();
    Check(SQLPrepare(d->h, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS), SQL_HANDLE_STMT,
          d->h, "Prepare");
    d->prepared = true;
}

void THstmt::BindParams() {
    SQLFreeStmt(d->h, SQL_RESET_PARAMS);
    const int n = d->slotOfMarker.size();
    d->bound.assign(n, BoundParam());
    for (int i = 0; i < n; ++i) {
        const QVariant& v = d->values[d->slotOfMarker[i]];
        BoundParam& b = d->bound[i];
        SQLSMALLINT cType = SQL_C_CHAR;
        SQLSMALLINT sqlType = SQL_VARCHAR;
        SQLULEN columnSize = 1;
        SQLSMALLINT digits = 0;
        SQLPOINTER data = nullptr;
        SQLLEN bufLen = 0;
        if (!v.isValid() || v.isNull()) {
            b.indicator = SQL_NULL_DATA;
            data = b.bytes.data();
        } else {
            switch (v.metaType().id()) {
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                case QMetaType::Long:
                case QMetaType::ULong:
                case QMetaType::Short:
                case QMetaType::UShort:
                    b.integer = v.toLongLong();
                    cType = SQL_C_SBIGINT;
                    sqlType = SQL_BIGINT;
                    columnSize = 19;
                    data = &b.integer;
                    bufLen = sizeof b.integer;
                    b.indicator = sizeof b.integer;
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    b.real = v.toDouble();
                    cType = SQL_C_DOUBLE;
                    sqlType = SQL_DOUBLE;
                    columnSize = 15;
                    data = &b.real;
                    bufLen = sizeof b.real;
                    b.indicator = sizeof b.real;
                    break;
                case QMetaType::QDateTime:
                case QMetaType::QDate: {
                    QDateTime dt = v.metaType().id() == QMetaType::QDate
                                       ? v.toDate().startOfDay()
                                       : v.toDateTime();
                    b.bytes = odbcvalue::DateTimeText(dt).toUtf8();
                    sqlType = SQL_TYPE_TIMESTAMP;
                    columnSize = 19;
                    break;
                }
                case QMetaType::Bool:
                    b.bytes = v.toBool() ? "T" : "F";
                    break;
                default:
                    b.bytes = v.toString().toUtf8();
                    break;
            }
            if (cType == SQL_C_CHAR) {
                data = b.bytes.data();
                bufLen = b.bytes.size();
                b.indicator = b.bytes.size();
                if (sqlType == SQL_VARCHAR) {
                    columnSize = qMax<SQLULEN>(1, b.bytes.size());
                    if (b.bytes.size() > 4000) sqlType = SQL_LONGVARCHAR;
                }
            }
        }
        Check(SQLBindParameter(d->h, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, cType,
                               sqlType, columnSize, digits, data, bufLen, &b.indicator),
              SQL_HANDLE_STMT, d->h, "BindParameter");
    }
}

void THstmt::Execute() {
    if (!d->parsedValid) throw EDatabaseUsage(QStringLiteral("No statement text"));
    Allocate();
    SQLFreeStmt(d->h, SQL_CLOSE);
    d->hasResult = false;
    d->columns.clear();
    d->rowCount = -1;
    BindParams();
    SQLRETURN rc;
    if (d->prepared) {
        rc = SQLExecute(d->h);
    } else {
        QByteArray text = d->parsed.text.toUtf8();
        rc = SQLExecDirect(d->h, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
    }
    if (rc != SQL_NO_DATA) Check(rc, SQL_HANDLE_STMT, d->h, "Execute");
    SQLLEN count = -1;
    if (SQL_SUCCEEDED(SQLRowCount(d->h, &count))) d->rowCount = static_cast<long>(count);
    if (rc == SQL_NO_DATA) d->rowCount = 0;
    DescribeResult();
}

long THstmt::RowCount() const { return d->rowCount; }

void THstmt::DescribeResult() {
    SQLSMALLINT n = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(d->h, &n)) || n <= 0) return;
    d->hasResult = true;
    d->columns.resize(n);
    for (SQLSMALLINT i = 0; i < n; ++i) {
        SQLCHAR name[256] = {0};
        SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        Check(SQLDescribeCol(d->h, i + 1, name, sizeof name, &nameLen, &type, &size, &digits,
                             &nullable),
              SQL_HANDLE_STMT, d->h, "DescribeCol");
        TColumnInfo& c = d->columns[i];
        c.name = QString::fromUtf8(reinterpret_cast<const char*>(name));
        c.sqlType = type;
        c.size = size;
        c.decimals = digits;
        c.nullable = nullable != SQL_NO_NULLS;
        c.kind = odbcvalue::KindOfSqlType(type, digits);
    }
}

bool THstmt::HasResult() const { return d->hasResult; }
int THstmt::ColumnCount() const { return static_cast<int>(d->columns.size()); }
const TColumnInfo& THstmt::ColumnInfo(int i) const { return d->columns.at(i); }

namespace {

// Reads a column as text, in pieces for long values. Returns false for NULL.
bool ReadText(SQLHSTMT h, SQLUSMALLINT col, QByteArray& out) {
    out.clear();
    char buf[4096];
    for (;;) {
        SQLLEN ind = 0;
        SQLRETURN rc = SQLGetData(h, col, SQL_C_CHAR, buf, sizeof buf, &ind);
        if (rc == SQL_NO_DATA) break;
        Check(rc, SQL_HANDLE_STMT, h, "GetData");
        if (ind == SQL_NULL_DATA) return false;
        if (rc == SQL_SUCCESS_WITH_INFO && (ind == SQL_NO_TOTAL || ind >= SQLLEN(sizeof buf))) {
            out.append(buf, sizeof buf - 1);  // truncated piece: the rest follows
            continue;
        }
        out.append(buf, static_cast<int>(ind));
        break;
    }
    return true;
}

// The same for a text value: short values decode straight from the buffer.
QVariant ReadString(SQLHSTMT h, SQLUSMALLINT col) {
    char buf[512];
    SQLLEN ind = 0;
    SQLRETURN rc = SQLGetData(h, col, SQL_C_CHAR, buf, sizeof buf, &ind);
    if (rc == SQL_NO_DATA) return QString();
    Check(rc, SQL_HANDLE_STMT, h, "GetData");
    if (ind == SQL_NULL_DATA) return QVariant();
    if (rc == SQL_SUCCESS && ind >= 0 && ind < SQLLEN(sizeof buf))
        return QString::fromUtf8(buf, static_cast<qsizetype>(ind));
    QByteArray all(buf, sizeof buf - 1);
    QByteArray rest;
    ReadText(h, col, rest);
    all += rest;
    return QString::fromUtf8(all);
}

}  // namespace

bool THstmt::Fetch() {
    if (!d->hasResult) return false;
    SQLRETURN rc = SQLFetch(d->h);
    if (rc == SQL_NO_DATA) return false;
    Check(rc, SQL_HANDLE_STMT, d->h, "Fetch");
    const int n = static_cast<int>(d->columns.size());
    d->row.resize(n);
    QByteArray text;
    for (int i = 0; i < n; ++i) {
        const TColumnInfo& c = d->columns[i];
        const SQLUSMALLINT col = static_cast<SQLUSMALLINT>(i + 1);
        QVariant& out = d->row[i];
        switch (c.kind) {
            case Kind::Integer:
                if (c.sqlType == SQL_NUMERIC || c.sqlType == SQL_DECIMAL) {
                    if (!ReadText(d->h, col, text)) {
                        out = QVariant();
                    } else {
                        bool ok = false;
                        qlonglong v = text.trimmed().toLongLong(&ok);
                        out = ok ? v : static_cast<qlonglong>(text.toDouble());
                    }
                } else {
                    qint64 v = 0;
                    SQLLEN ind = 0;
                    Check(SQLGetData(d->h, col, SQL_C_SBIGINT, &v, sizeof v, &ind),
                          SQL_HANDLE_STMT, d->h, "GetData");
                    out = ind == SQL_NULL_DATA ? QVariant() : QVariant(static_cast<qlonglong>(v));
                }
                break;
            case Kind::Float: {
                double v = 0;
                SQLLEN ind = 0;
                Check(SQLGetData(d->h, col, SQL_C_DOUBLE, &v, sizeof v, &ind), SQL_HANDLE_STMT,
                      d->h, "GetData");
                out = ind == SQL_NULL_DATA ? QVariant() : QVariant(v);
                break;
            }
            case Kind::DateTime:
                if (!ReadText(d->h, col, text)) {
                    out = QVariant();
                } else {
                    QDateTime dt = odbcvalue::ParseDateTime(QString::fromUtf8(text));
                    out = dt.isValid() ? QVariant(dt) : QVariant();
                }
                break;
            case Kind::Boolean:
                if (!ReadText(d->h, col, text)) {
                    out = QVariant();
                } else {
                    const QByteArray t = text.trimmed().toLower();
                    out = (t == "1" || t == "t" || t == "true" || t == "y");
                }
                break;
            default:
                out = ReadString(d->h, col);
                break;
        }
    }
    return true;
}

QVariant THstmt::Column(int i) const { return d->row.value(i); }

void THstmt::TakeRow(QVector<QVariant>& into) {
    into.swap(d->row);
    d->row = QVector<QVariant>();
}

void THstmt::Close() {
    if (d->h != SQL_NULL_HSTMT) SQLFreeStmt(d->h, SQL_CLOSE);
    d->hasResult = false;
}
