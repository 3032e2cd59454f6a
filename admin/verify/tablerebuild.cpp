#include "admin/verify/tablerebuild.h"

#include "framework/sql/hkw_lib.h"
#include "framework/sql/sqlidentifier.h"
#include "platform/odbc/selectrows.h"

// "N" and "L" give 0, "D" gives the quoted zero date-time, and any other letter gives ''.
QString ZeroLiteral(const QString& typeLetter) {
    if (typeLetter == QLatin1String("N") || typeLetter == QLatin1String("L"))
        return QStringLiteral("0");
    if (typeLetter == QLatin1String("D"))
        return QLatin1Char('\'') + ZeroDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
               QLatin1Char('\'');
    return QStringLiteral("''");
}

QStringList RebuildTableStatements(THdbc& db, const QString& table, const QString& column,
                                   const QString& type, bool notNull, const QString& typeLetter) {
    const TRows info = SelectRows(db, QStringLiteral("PRAGMA table_info(%1)").arg(table));
    const QString fresh = table + QStringLiteral("_rebuild");
    QStringList defs, targets, sources;
    bool present = false;
    const QString nullity = notNull ? QStringLiteral(" NOT NULL") : QStringLiteral(" NULL");
    // COALESCE keeps the copy from breaking the new NOT NULL rule on rows whose value is null; for
    // example, "N" gives COALESCE(col, 0).
    const QString filled =
        notNull ? QStringLiteral("COALESCE(%1, %2)").arg(column, ZeroLiteral(typeLetter)) : column;
    for (int r = 0; r < info.Count(); ++r) {
        const QString name = info.Value(r, QStringLiteral("name")).toString();
        // The match ignores case, and the new definition uses the spelling passed in. An empty
        // type leaves the column out of all three lists, so its data is not copied.
        if (name.compare(column, Qt::CaseInsensitive) == 0) {
            present = true;
            if (type.isEmpty()) continue;
            defs << column + QLatin1Char(' ') + type + nullity;
            targets << column;
            sources << filled;
            continue;
        }
        // Only the name, the type and the notnull flag of the other columns are read.
        const bool keepNotNull = info.Value(r, QStringLiteral("notnull")).toInt() != 0;
        defs << name + QLatin1Char(' ') + info.Value(r, QStringLiteral("type")).toString() +
                    (keepNotNull ? QStringLiteral(" NOT NULL") : QStringLiteral(" NULL"));
        targets << name;
        sources << name;
    }
    // A column the table lacks is appended last, filled with the zero literal when NOT NULL and
    // with NULL otherwise.
    if (!present && !type.isEmpty()) {
        defs << column + QLatin1Char(' ') + type + nullity;
        targets << column;
        sources << (notNull ? ZeroLiteral(typeLetter) : QStringLiteral("NULL"));
    }
    const QString sep = QStringLiteral(", ");
    // The new table is created before the drop so the copy can still read the old one, and the
    // rename then restores the old name.
    QStringList statements{QStringLiteral("BEGIN"),
                           QStringLiteral("CREATE TABLE %1 (%2)").arg(fresh, defs.join(sep)),
                           QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                               .arg(fresh, targets.join(sep), sources.join(sep), table),
                           QStringLiteral("DROP TABLE %1").arg(table),
                           QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(fresh, table)};
    // The table's indexes go with the old table: made again in the same
    // transaction, but for those on a column that is left out.
    const TRows indexes = SelectRows(db,
                                     QStringLiteral("select name, sql from sqlite_master where "
                                                    "type = 'index' and tbl_name = :t collate "
                                                    "nocase and sql is not null order by name"),
                                     {{QStringLiteral("t"), table}});
    // Rows with null sql, such as automatic indexes, were excluded by the query.
    for (int r = 0; r < indexes.Count(); ++r) {
        const QString name = indexes.Value(r, QStringLiteral("name")).toString();
        bool onColumn = false;
        const TRows cols =
            SelectRows(db, QStringLiteral("PRAGMA index_info(%1)").arg(CheckedSimpleName(name)));
        for (int c = 0; c < cols.Count(); ++c)
            onColumn = onColumn || cols.Value(c, QStringLiteral("name"))
                                           .toString()
                                           .compare(column, Qt::CaseInsensitive) == 0;
        // An index is replayed unless it covers a dropped column. It runs after the rename, so it
        // lands on the new table under a name the drop has freed.
        if (!(onColumn && type.isEmpty()))
            statements << indexes.Value(r, QStringLiteral("sql")).toString();
    }
    return statements << QStringLiteral("COMMIT");
}
