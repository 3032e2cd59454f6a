// TSqlDialect: every piece of statement text that differs between the
// database kinds. Kind "F" is the desktop database (SQLite), "C2" the server
// (PostgreSQL), "C1" an SQL-Server-style server. Kinds "C3" to "C5" only pick
// other items of the dictionary's per-kind lists and otherwise speak "C2".
//
//   const TSqlDialect& d = TSqlDialect::ForKind(MainScreen->DatabaseKind);
//   sql += d.Concat({"sname", "', '", "firstname"});
#pragma once

#include <QString>
#include <QStringList>

class TSqlDialect {
public:
    virtual ~TSqlDialect() = default;
    static const TSqlDialect& ForKind(const QString& kind);

    virtual QString Kind() const = 0;

    // a || b, or a + b.
    virtual QString Concat(const QStringList& parts) const = 0;
    // COALESCE(expr, replacement) or isnull(expr, replacement).
    virtual QString IfNull(const QString& expr, const QString& replacement) const = 0;
    // CASE WHEN cond THEN a ELSE b END.
    virtual QString Iif(const QString& condition, const QString& whenTrue,
                        const QString& whenFalse) const;
    // A date-time expression plus a number of days (may be fractional).
    virtual QString DatePlusDays(const QString& dateExpr, const QString& daysExpr) const = 0;
    // A date-time expression plus a number of seconds.
    virtual QString DatePlusSeconds(const QString& dateExpr, const QString& secondsExpr) const = 0;
    // The current date and time.
    virtual QString Now() const = 0;
    // "(field like 'pattern')" where pattern is already a quoted-safe body
    // using % and _ as wildcards (quotes doubled). Case-sensitive where asked.
    virtual QString Like(const QString& field, const QString& pattern,
                         bool caseSensitive) const = 0;

    // Column type for a dictionary type letter (C, N, D, M, L).
    virtual QString ColumnType(const QString& typeLetter, int length, int decimals) const = 0;
    virtual QString QuoteIdentifier(const QString& name) const;
    // The select limited to a window of its rows: at most count rows after
    // skipping offset. The select needs an ORDER BY for a stable window
    // (kind "C1" requires one).
    virtual QString LimitRows(const QString& select, int count, int offset = 0) const;
    // The column in a condition that should not pick the index: where an
    // engine without statistics would choose a column of few values (a
    // status) over a selective one. The value is unchanged.
    virtual QString WithoutIndex(const QString& column) const { return column; }
    // The first count characters of a text expression.
    virtual QString LeftChars(const QString& expr, int count) const;
    QString CreateIndex(const QString& indexName, const QString& table, const QStringList& columns,
                        bool unique) const;

    // Changing a table's columns. The names are plain identifiers and type
    // comes from ColumnType. A NOT NULL column added with a default gets it
    // in the rows the table already has.
    QString AddColumn(const QString& table, const QString& column, const QString& type,
                      bool notNull, const QString& defaultLiteral = QString()) const;
    QString DropColumn(const QString& table, const QString& column) const;
    // Whether a column's type and nullability can be changed in place; where
    // not (SQLite), the table is made again with the changed column.
    virtual bool AltersColumns() const { return true; }
    // The statements that give a column a new type and nullability.
    virtual QStringList AlterColumn(const QString& table, const QString& column,
                                    const QString& type, bool notNull) const;
    QString DropIndex(const QString& indexName) const;

    // Statements that take a settings-row counter atomically: the update (with
    // RETURNING where the driver gives a result set) and, where it does not, a
    // read run in the same transaction.
    struct CounterSql {
        QString update;
        QString read;  // empty when update returns the new value
    };
    virtual CounterSql TakeCounter(const QString& table, const QString& column) const = 0;

    // How a statement is run so that it cannot change data. With
    // inTransaction it runs in a transaction of its own that is always
    // rolled back; `begin` runs first (inside that transaction) and `end`
    // last, after an error too. A statement the guard stopped fails with
    // SQLSTATE refusedState or native error refusedNative (whichever is set).
    struct ReadOnlySql {
        bool inTransaction = false;
        QString begin;
        QString end;
        QString refusedState;
        int refusedNative = 0;
    };
    virtual ReadOnlySql ReadOnly() const = 0;

    // Session advisory locks on a pair of keys, for servers that have them
    // (empty text elsewhere). Take and give back return one row with 1 when
    // they succeeded, else 0; the test returns the number of sessions of the
    // current database that hold the lock, and takes nothing itself.
    virtual QString TryAdvisoryLock(int classKey, qint64 key) const;
    virtual QString AdvisoryUnlock(int classKey, qint64 key) const;
    virtual QString AdvisoryLockHolders(int classKey, qint64 key) const;
};
