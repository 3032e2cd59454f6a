/*
 * Lists a data source's tables and views through the ODBC catalog, builds a quoted select for one
 * of them, and reads its rows through TOEReader. ListSourceTables and SelectAllFrom each connect
 * the THdbc first. TOdbcSourceReader opens the select in its constructor and turns ODBC errors
 * from opening and from Next into ETableRead.
 */
#include "admin/importexport/odbcsourcereader.h"

#include "platform/odbc/diag.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/reader.h"

namespace {
QString CatalogText(SQLHSTMT h, SQLUSMALLINT col) {
    QByteArray buf(1024, '\0');
    SQLLEN ind = 0;
    const SQLRETURN rc = SQLGetData(h, col, SQL_C_CHAR, buf.data(), buf.size(), &ind);
    if (!SQL_SUCCEEDED(rc) || ind == SQL_NULL_DATA) return {};
    return QString::fromUtf8(buf.constData());
}

QString Quoted(const QString& name, const QString& quote) {
    if (quote.isEmpty()) return name;
    QString inner = name;
    // Doubling the quote keeps a name that contains it as one identifier: with the quote " the
    // name a"b becomes "a""b".
    inner.replace(quote, quote + quote);
    return quote + inner + quote;
}
}  // namespace

QList<TSourceTable> ListSourceTables(THdbc& db) {
    db.Connect();
    SQLHSTMT h = SQL_NULL_HSTMT;
    odbcdiag::Check(SQLAllocHandle(SQL_HANDLE_STMT, db.Handle(), &h), SQL_HANDLE_DBC, db.Handle(),
                    "SQLAllocHandle");
    QList<TSourceTable> out;
    try {
        SQLCHAR types[] = "TABLE,VIEW";
        odbcdiag::Check(SQLTables(h, nullptr, 0, nullptr, 0, nullptr, 0, types, SQL_NTS),
                        SQL_HANDLE_STMT, h, "SQLTables");
        // Columns 2 and 3 of the SQLTables result hold the owner (schema) and the table name; a
        // row whose name is empty or NULL is skipped.
        while (SQL_SUCCEEDED(SQLFetch(h))) {
            TSourceTable t{CatalogText(h, 2), CatalogText(h, 3)};
            if (!t.name.isEmpty()) out << t;
        }
    } catch (...) {
        SQLFreeHandle(SQL_HANDLE_STMT, h);
        throw;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, h);
    return out;
}

QString SelectAllFrom(THdbc& db, const TSourceTable& table) {
    db.Connect();
    char quote[8] = {0};
    SQLSMALLINT length = 0;
    const SQLRETURN rc =
        SQLGetInfo(db.Handle(), SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &length);
    // A failed query falls back to the double quote. A driver that reports a space trims to an
    // empty quote, and Quoted then leaves the names bare.
    QString q = SQL_SUCCEEDED(rc) ? QString::fromLatin1(quote).trimmed() : QStringLiteral("\"");
    QString from = Quoted(table.name, q);
    if (!table.owner.isEmpty()) from = Quoted(table.owner, q) + u'.' + from;
    return "select * from " + from;
}

TOdbcSourceReader::TOdbcSourceReader(THdbc& db, const TSourceTable& table) {
    try {
        reader_ = std::make_unique<TOEReader>(db);
        reader_->SetRawSQL(SelectAllFrom(db, table));
        reader_->Open();
        for (int i = 0; i < reader_->ColumnCount(); ++i) {
            const TColumnInfo& c = reader_->ColumnInfo(i);
            // Every column is given type 'C' with the driver's size and decimals, so its values
            // reach the import as text.
            fields_ << TTableField{c.name, 'C', int(c.size), c.decimals};
        }
    } catch (const EOdbcError& e) {
        throw ETableRead(e.Message());
    }
}

TOdbcSourceReader::~TOdbcSourceReader() = default;

bool TOdbcSourceReader::Next() {
    try {
        return reader_->Next();
    } catch (const EOdbcError& e) {
        throw ETableRead(e.Message());
    }
}

bool TOdbcSourceReader::IsNull(int field) const { return reader_->IsNull(field); }

QString TOdbcSourceReader::Text(int field) const {
    return reader_->IsNull(field) ? QString() : reader_->AsString(field);
}
