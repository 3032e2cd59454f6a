#include "admin/verify/tablerebuild.h"

#include "framework/sql/hkw_lib.h"
#include "platform/odbc/selectrows.h"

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
    const QString filled =
        notNull ? QStringLiteral("COALESCE(%1, %2)").arg(column, ZeroLiteral(typeLetter)) : column;
    for (int r = 0; r < info.Count(); ++r) {
        const QString name = info.Value(r, QStringLiteral("name")).toString();
        if (name.compare(column, Qt::CaseInsensitive) == 0) {
            present = true;
            if (type.isEmpty()) continue;
            defs << column + QLatin1Char(' ') + type + nullity;
            targets << column;
            sources << filled;
            continue;
        }
        const bool keepNotNull = info.Value(r, QStringLiteral("notnull")).toInt() != 0;
        defs << name + QLatin1Char(' ') + info.Value(r, QStringLiteral("type")).toString() +
                    (keepNotNull ? QStringLiteral(" NOT NULL") : QStringLiteral(" NULL"));
        targets << name;
        sources << name;
    }
    if (!present && !type.isEmpty()) {
        defs << column + QLatin1Char(' ') + type + nullity;
        targets << column;
        sources << (notNull ? ZeroLiteral(typeLetter) : QStringLiteral("NULL"));
    }
    const QString sep = QStringLiteral(", ");
    return {QStringLiteral("BEGIN"),
            QStringLiteral("CREATE TABLE %1 (%2)").arg(fresh, defs.join(sep)),
            QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                .arg(fresh, targets.join(sep), sources.join(sep), table),
            QStringLiteral("DROP TABLE %1").arg(table),
            QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(fresh, table),
            QStringLiteral("COMMIT")};
}
