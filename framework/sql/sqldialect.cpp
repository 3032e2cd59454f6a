#include "framework/sql/sqldialect.h"

namespace {

// A column of a server database for a dictionary type letter; `dateType`
// holds a date and time there.
QString ServerColumnType(const QString& t, int len, int dec, const QString& dateType) {
    // Unknown letters give an empty string. Sizes are clamped, so ("C", 0) gives VARCHAR(1) and
    // ("N", 10, -1) gives NUMERIC(10,0).
    const QString l = t.trimmed().toUpper();
    if (l == QLatin1String("C")) return QStringLiteral("VARCHAR(%1)").arg(qMax(1, len));
    if (l == QLatin1String("N"))
        return QStringLiteral("NUMERIC(%1,%2)").arg(qMax(1, len)).arg(qMax(0, dec));
    if (l == QLatin1String("D")) return dateType;
    if (l == QLatin1String("M")) return QStringLiteral("TEXT");
    if (l == QLatin1String("L")) return QStringLiteral("CHAR(1)");
    return QString();
}

// Desktop database: SQLite.
class SqliteDialect : public TSqlDialect {
public:
    QString Kind() const override { return QStringLiteral("F"); }
    QString Concat(const QStringList& parts) const override {
        // The parentheses keep the joined parts together as one operand inside larger expressions.
        return QLatin1Char('(') + parts.join(QStringLiteral(" || ")) + QLatin1Char(')');
    }
    QString IfNull(const QString& e, const QString& r) const override {
        return QStringLiteral("COALESCE(%1, %2)").arg(e, r);
    }
    QString DatePlusDays(const QString& date, const QString& days) const override {
        // Days are turned into seconds, so fractional days work: days 2 adds '+172800 seconds'.
        return QStringLiteral("datetime(%1, '+' || ((%2) * 86400) || ' seconds')").arg(date, days);
    }
    QString DatePlusSeconds(const QString& date, const QString& secs) const override {
        return QStringLiteral("datetime(%1, '+' || (%2) || ' seconds')").arg(date, secs);
    }
    // The "localtime" modifier gives local time instead of UTC.
    QString Now() const override { return QStringLiteral("datetime('now', 'localtime')"); }
    QString Like(const QString& field, const QString& pattern, bool caseSensitive) const override {
        if (!caseSensitive) return QStringLiteral("(%1 like '%2')").arg(field, pattern);
        // LIKE ignores case here; GLOB does not. Its own wildcards are made
        // literal first, then % and _ become * and ?.
        QString glob;
        // For example, pattern "a%_*" becomes "a*?[*]": "%" becomes "*", "_" becomes "?", and the
        // literal "*" becomes "[*]".
        for (QChar c : pattern) {
            if (c == QLatin1Char('*'))
                glob += QStringLiteral("[*]");
            else if (c == QLatin1Char('?'))
                glob += QStringLiteral("[?]");
            else if (c == QLatin1Char('['))
                glob += QStringLiteral("[[]");
            else if (c == QLatin1Char('%'))
                glob += QLatin1Char('*');
            else if (c == QLatin1Char('_'))
                glob += QLatin1Char('?');
            else
                glob += c;
        }
        // The pattern is placed inside single quotes as given.
        return QStringLiteral("(%1 GLOB '%2')").arg(field, glob);
    }
    QString ColumnType(const QString& t, int len, int dec) const override {
        const QString l = t.trimmed().toUpper();
        if (l == QLatin1String("C")) return QStringLiteral("VARCHAR(%1)").arg(qMax(1, len));
        if (l == QLatin1String("N")) {
            // Whole numbers read back as integers, decimals as NUMERIC.
            if (dec <= 0) return len > 9 ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
            // Unlike the server types, these lengths are not clamped.
            return QStringLiteral("NUMERIC(%1,%2)").arg(len).arg(dec);
        }
        if (l == QLatin1String("D")) return QStringLiteral("TIMESTAMP");
        if (l == QLatin1String("M")) return QStringLiteral("TEXT");
        if (l == QLatin1String("L")) return QStringLiteral("CHAR(1)");
        return QString();
    }
    // A unary plus keeps the engine's planner off the column's index.
    QString WithoutIndex(const QString& column) const override { return QLatin1Char('+') + column; }
    // SQLite reports that it cannot change columns, and its AlterColumn returns no statements.
    bool AltersColumns() const override { return false; }
    QStringList AlterColumn(const QString&, const QString&, const QString&, bool) const override {
        return {};
    }
    CounterSql TakeCounter(const QString& table, const QString& column) const override {
        // Two statements: the increment, then a separate read. COALESCE counts null as 0, so the
        // first take yields 1. Neither statement has a WHERE, so each applies to every row of the
        // table.
        return {QStringLiteral("update %1 set %2 = COALESCE(%2, 0) + 1").arg(table, column),
                QStringLiteral("select %2 from %1").arg(table, column)};
    }
    // The connection refuses every write while query_only is on; the
    // engine's result code for that is 8 (read-only).
    ReadOnlySql ReadOnly() const override {
        ReadOnlySql r;
        r.begin = QStringLiteral("PRAGMA query_only = ON");
        r.end = QStringLiteral("PRAGMA query_only = OFF");
        r.refusedNative = 8;
        return r;
    }
};

// Server with "||": PostgreSQL.
class PostgresDialect : public TSqlDialect {
public:
    QString Kind() const override { return QStringLiteral("C2"); }
    QString Concat(const QStringList& parts) const override {
        return QLatin1Char('(') + parts.join(QStringLiteral(" || ")) + QLatin1Char(')');
    }
    QString IfNull(const QString& e, const QString& r) const override {
        return QStringLiteral("COALESCE(%1, %2)").arg(e, r);
    }
    QString DatePlusDays(const QString& date, const QString& days) const override {
        // Multiplying by an interval also handles fractional and negative day counts.
        return QStringLiteral("(%1 + (%2) * interval '1 day')").arg(date, days);
    }
    QString DatePlusSeconds(const QString& date, const QString& secs) const override {
        return QStringLiteral("(%1 + (%2) * interval '1 second')").arg(date, secs);
    }
    // LOCALTIMESTAMP has no time zone, matching the SQLite form.
    QString Now() const override { return QStringLiteral("LOCALTIMESTAMP"); }
    // The case flag is ignored; the same LIKE form is always returned.
    QString Like(const QString& field, const QString& pattern, bool) const override {
        return QStringLiteral("(%1 like '%2')").arg(field, pattern);
    }
    QString ColumnType(const QString& t, int len, int dec) const override {
        return ServerColumnType(t, len, dec, QStringLiteral("TIMESTAMP"));
    }
    CounterSql TakeCounter(const QString& table, const QString& column) const override {
        // RETURNING gives the new value in the same statement, so no second statement is needed.
        return {QStringLiteral("update %1 set %2 = COALESCE(%2, 0) + 1 returning %2")
                    .arg(table, column),
                QString()};
    }
    // A read-only transaction: writes, nextval() and functions that write
    // fail with SQLSTATE 25006.
    ReadOnlySql ReadOnly() const override {
        ReadOnlySql r;
        // SET TRANSACTION must come before any query in the transaction, which is why this runs
        // inside one.
        r.inTransaction = true;
        r.begin = QStringLiteral("SET TRANSACTION READ ONLY");
        r.refusedState = QStringLiteral("25006");
        return r;
    }
    QString TryAdvisoryLock(int classKey, qint64 key) const override {
        // The CASE turns the boolean result into 1 or 0.
        return QStringLiteral("select case when pg_try_advisory_lock(%1, %2) then 1 else 0 end")
            .arg(classKey)
            .arg(key);
    }
    QString AdvisoryUnlock(int classKey, qint64 key) const override {
        return QStringLiteral("select case when pg_advisory_unlock(%1, %2) then 1 else 0 end")
            .arg(classKey)
            .arg(key);
    }
    // Two-key locks show their keys as classid and objid, with objsubid 2.
    QString AdvisoryLockHolders(int classKey, qint64 key) const override {
        // Only granted locks in the current database with these two keys are counted.
        return QStringLiteral(
                   "select count(*) from pg_catalog.pg_locks l "
                   "join pg_catalog.pg_database d on d.oid = l.database "
                   "where d.datname = pg_catalog.current_database() "
                   "and l.locktype = 'advisory' and l.granted "
                   "and l.classid = %1 and l.objid = %2 and l.objsubid = 2")
            .arg(classKey)
            .arg(key);
    }
};

// SQL-Server style: "+" joins text, isnull.
class SqlServerDialect : public TSqlDialect {
public:
    QString Kind() const override { return QStringLiteral("C1"); }
    QString Concat(const QStringList& parts) const override {
        return QLatin1Char('(') + parts.join(QStringLiteral(" + ")) + QLatin1Char(')');
    }
    QString IfNull(const QString& e, const QString& r) const override {
        return QStringLiteral("isnull(%1, %2)").arg(e, r);
    }
    QString DatePlusDays(const QString& date, const QString& days) const override {
        // Adding a number to a DATETIME adds that many days.
        return QStringLiteral("(%1 + (%2))").arg(date, days);
    }
    QString DatePlusSeconds(const QString& date, const QString& secs) const override {
        // DATEADD takes the amount before the date, hence %2 before %1.
        return QStringLiteral("DATEADD(second, %2, %1)").arg(date, secs);
    }
    QString Now() const override { return QStringLiteral("GETDATE()"); }
    QString Like(const QString& field, const QString& pattern, bool) const override {
        return QStringLiteral("(%1 like '%2')").arg(field, pattern);
    }
    QString ColumnType(const QString& t, int len, int dec) const override {
        return ServerColumnType(t, len, dec, QStringLiteral("DATETIME"));
    }
    QString LeftChars(const QString& expr, int count) const override {
        return QStringLiteral("LEFT(%1, %2)").arg(expr).arg(count);
    }
    QString QuoteIdentifier(const QString& name) const override {
        QString n = name;
        // A "]" is doubled, so "a]b" becomes "[a]]b]".
        n.replace(QLatin1String("]"), QLatin1String("]]"));
        return QLatin1Char('[') + n + QLatin1Char(']');
    }
    QString LimitRows(const QString& select, int count, int offset) const override {
        // OFFSET then FETCH, with negative values clamped to 0. SQL Server accepts OFFSET only
        // after an ORDER BY, so the select must carry one.
        return QStringLiteral("%1 offset %2 rows fetch next %3 rows only")
            .arg(select)
            .arg(qMax(0, offset))
            .arg(qMax(0, count));
    }
    CounterSql TakeCounter(const QString& table, const QString& column) const override {
        // OUTPUT inserted returns the new value, so one statement is enough.
        return {QStringLiteral("update %1 set %2 = isnull(%2, 0) + 1 output inserted.%2")
                    .arg(table, column),
                QString()};
    }
    // No read-only transaction here: the statement runs in a transaction
    // that is rolled back, so whatever it changed is undone.
    ReadOnlySql ReadOnly() const override {
        ReadOnlySql r;
        // There is no begin statement and no refusal code; only the transaction is asked for.
        r.inTransaction = true;
        return r;
    }
};

}  // namespace

const TSqlDialect& TSqlDialect::ForKind(const QString& kind) {
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    static const SqlServerDialect sqlServer;
    // The kind is trimmed and upper-cased, so " f " selects SQLite. Every kind other than F and
    // C1, empty included, gets PostgreSQL.
    const QString k = kind.trimmed().toUpper();
    if (k == QLatin1String("F")) return sqlite;
    if (k == QLatin1String("C1")) return sqlServer;
    return postgres;
}

QString TSqlDialect::Iif(const QString& c, const QString& a, const QString& b) const {
    return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(c, a, b);
}

QString TSqlDialect::QuoteIdentifier(const QString& name) const {
    QString n = name;
    // A double quote is doubled, so a"b becomes "a""b".
    n.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString TSqlDialect::LeftChars(const QString& expr, int count) const {
    // substr counts from 1, so count characters are taken from the start.
    return QStringLiteral("substr(%1, 1, %2)").arg(expr).arg(count);
}

QString TSqlDialect::LimitRows(const QString& select, int count, int offset) const {
    // Negative values are clamped to 0, so (-5, -1) gives "limit 0 offset 0".
    return QStringLiteral("%1 limit %2 offset %3")
        .arg(select)
        .arg(qMax(0, count))
        .arg(qMax(0, offset));
}

// An empty string means the dialect has no advisory locks; only PostgreSQL overrides these.
QString TSqlDialect::TryAdvisoryLock(int, qint64) const { return QString(); }
QString TSqlDialect::AdvisoryUnlock(int, qint64) const { return QString(); }
QString TSqlDialect::AdvisoryLockHolders(int, qint64) const { return QString(); }

QString TSqlDialect::CreateIndex(const QString& indexName, const QString& table,
                                 const QStringList& columns, bool unique) const {
    // The names are used as given, without quoting.
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(unique ? QStringLiteral("UNIQUE ") : QString(), indexName, table,
             columns.join(QStringLiteral(", ")));
}

QString TSqlDialect::AddColumn(const QString& table, const QString& column, const QString& type,
                               bool notNull, const QString& defaultLiteral) const {
    // The default comes before the nullability, and NULL is written out when notNull is false.
    QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type);
    if (!defaultLiteral.isEmpty()) sql += QStringLiteral(" DEFAULT ") + defaultLiteral;
    return sql + (notNull ? QStringLiteral(" NOT NULL") : QStringLiteral(" NULL"));
}

QString TSqlDialect::DropColumn(const QString& table, const QString& column) const {
    return QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column);
}

QStringList TSqlDialect::AlterColumn(const QString& table, const QString& column,
                                     const QString& type, bool notNull) const {
    // Two statements in order: the type change, whose USING cast converts existing values, then
    // the nullability change.
    return {QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %2::%3")
                .arg(table, column, type),
            QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3")
                .arg(table, column,
                     notNull ? QStringLiteral("SET NOT NULL") : QStringLiteral("DROP NOT NULL"))};
}

QString TSqlDialect::DropIndex(const QString& indexName) const {
    return QStringLiteral("DROP INDEX ") + indexName;
}
