// TBulkInsert: inserts many rows into one table as one unit. Rows are sent
// as multi-row INSERT statements with parameters (several rows per
// statement; values keep their types and text exactly), which on SQLite
// matches a prepared insert. On PostgreSQL a unit of more rows than one such
// statement takes goes as one statement whose parameters are arrays, one a
// column ("insert ... select * from unnest(...)"), which comes close to COPY.
//
// All or nothing: the rows go in inside the caller's transaction (under a
// savepoint) or, when none is open, inside one of its own. A row that fails
// rolls back every row of the batch and raises EBulkInsertError naming the
// row (0-based, in the order added).
//
//   TBulkInsert bulk(db, "qxaction", {"callnumber", "actnumber", "descr"});
//   for (...) bulk.Add({call, n, text});
//   bulk.Finish();   // without it the destructor rolls the rows back
//   bulk.Restart();  // more rows as another unit, e.g. after a commit
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/odbc/errors.h"

class THdbc;
class TOEReader;

class EBulkInsertError : public EOdbcError {
public:
    EBulkInsertError(qint64 row, const EOdbcError& cause);
    qint64 Row() const { return row_; }
    // The driver's own words, without the row.
    const QString& DriverMessage() const { return driverMessage_; }

private:
    qint64 row_;
    QString driverMessage_;
};

class TBulkInsert {
public:
    TBulkInsert(THdbc& db, const QString& table, const QStringList& columns);
    ~TBulkInsert();
    TBulkInsert(const TBulkInsert&) = delete;
    TBulkInsert& operator=(const TBulkInsert&) = delete;

    // Values in the order of the columns; an invalid QVariant is NULL.
    void Add(const QVariantList& values);
    // The reader's current row, column by column, without loss.
    void Add(const TOEReader& row);
    void Finish();
    // After Finish: takes further rows as a new unit, as a new TBulkInsert
    // would, but on the statements already prepared. Rows are counted from
    // 0 again. (After a failure, make a new one.)
    void Restart();
    // Finish ran and nothing undid the unit since: Restart can follow.
    bool Finished() const;

    qint64 Count() const;  // rows added so far
    // Rows per statement (the default suits the driver); for measuring.
    void SetRowsPerStatement(int rows);
    int RowsPerStatement() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
