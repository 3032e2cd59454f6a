/*
 * Opens the reader for an import's source table by its format, and lists the tables that an Access
 * or ODBC source offers. Each ODBC call gets a THdbc of its own. ListSourceTableNames connects,
 * lists, and destroys the connection object once the list is taken. TOdbcTableReader keeps its
 * connection for as long as it reads. ODBC errors from connecting and listing become ETableRead.
 */
#include "admin/importexport/tablesources.h"

#include "admin/importexport/importwizardrules.h"
#include "admin/importexport/odbcsourcereader.h"
#include "platform/dbf/accessreader.h"
#include "platform/dbf/dbfreader.h"
#include "platform/dbf/paradoxreader.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"

namespace {
using namespace importwizard;

std::unique_ptr<THdbc> ConnectOdbc(const QString& connectString) {
    auto db = std::make_unique<THdbc>();
    db->ConnectString = connectString;
    try {
        db->Connect();
    } catch (const EOdbcError& e) {
        throw ETableRead(e.Message());
    }
    return db;
}

QList<TSourceTable> OdbcTables(THdbc& db) {
    try {
        return ListSourceTables(db);
    } catch (const EOdbcError& e) {
        throw ETableRead(e.Message());
    }
}

// An ODBC table read on a connection of its own, closed with the reader.
class TOdbcTableReader : public TTableReader {
public:
    TOdbcTableReader(const QString& connectString, const QString& table)
        : db_(ConnectOdbc(connectString)) {
        // The table is found by comparing its Display form with the name as listed, so
        // "owner.name" must match exactly, case included.
        for (const TSourceTable& t : OdbcTables(*db_))
            if (t.Display() == table) {
                reader_ = std::make_unique<TOdbcSourceReader>(*db_, t);
                return;
            }
        // When no table matches, reader_ is never set, so the constructor throws and no reader
        // exists without a table behind it.
        throw ETableRead(QString("Table %1 not found").arg(table));
    }
    QList<TTableField> Fields() const override { return reader_->Fields(); }
    qint64 RecordCount() const override { return reader_->RecordCount(); }
    bool Next() override { return reader_->Next(); }
    bool IsNull(int field) const override { return reader_->IsNull(field); }
    QString Text(int field) const override { return reader_->Text(field); }

private:
    // db_ is declared before reader_, so it is built first and destroyed last, after the table
    // reader that reads on it.
    std::unique_ptr<THdbc> db_;
    std::unique_ptr<TOdbcSourceReader> reader_;
};
}  // namespace

std::unique_ptr<TTableReader> OpenSourceTable(int format, const QString& source,
                                              const QString& table) {
    switch (format) {
        case DBase:
            return std::make_unique<TDbfReader>(source);
        case Odbc:
            return std::make_unique<TOdbcTableReader>(source, table);
        case Paradox:
            // Paradox and dBase take only the file; table is not passed to them.
            return OpenParadoxTable(source);
        case Access:
            return OpenAccessTable(source, table);
        default:
            throw ETableRead(QString("Format %1 is not a table").arg(format));
    }
}

QStringList ListSourceTableNames(int format, const QString& source) {
    switch (format) {
        case Odbc: {
            QStringList names;
            for (const TSourceTable& t : OdbcTables(*ConnectOdbc(source))) names << t.Display();
            return names;
        }
        case Access:
            return ListAccessTables(source);
        default:
            return {};
    }
}
