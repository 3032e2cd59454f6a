// TOdbcSourceReader: a table or view of any ODBC data source read as an
// import source. Names are quoted with the source's own identifier quote
// (owner and name apart, inner quotes doubled), so any name reads; values
// are read whole.
//
//   for (const TSourceTable& t : ListSourceTables(db)) ... t.Display() ...
//   TOdbcSourceReader r(db, table);
//   while (r.Next()) ... r.Text(i) ...
#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "platform/dbf/tablereader.h"

class THdbc;
class TOEReader;

struct TSourceTable {
    QString owner, name;
    // "owner.name", or the name alone when there is no owner.
    QString Display() const { return owner.isEmpty() ? name : owner + u'.' + name; }
};

// The source's tables and views.
QList<TSourceTable> ListSourceTables(THdbc& db);

// "select * from" text for the table, quoted as the source quotes.
QString SelectAllFrom(THdbc& db, const TSourceTable& table);

class TOdbcSourceReader : public TTableReader {
public:
    // Raises ETableRead with the driver's message when the table cannot be read.
    TOdbcSourceReader(THdbc& db, const TSourceTable& table);
    ~TOdbcSourceReader() override;

    QList<TTableField> Fields() const override { return fields_; }
    qint64 RecordCount() const override { return -1; }
    bool Next() override;
    bool IsNull(int field) const override;
    QString Text(int field) const override;

private:
    std::unique_ptr<TOEReader> reader_;
    QList<TTableField> fields_;
};
