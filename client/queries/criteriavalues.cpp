/*
 * Fetches the values the criteria editor offers. ColumnValuesSql picks a distinct-values statement
 * by the entry's field_real, and ReadColumnValues runs it and formats each value as the value box
 * takes it. ReadDataVariables reads the dictionary's variable descriptions for a code. The
 * formatted list keeps the first occurrence of each text, in row order.
 */
#include "client/queries/criteriavalues.h"

#include <QDateTime>
#include <QSet>

#include "client/queries/querydictionary.h"
#include "framework/databinding/displayformats.h"
#include "framework/sql/hkw_lib.h"
#include "framework/sql/sqldialect.h"
#include "framework/sql/sqlidentifier.h"
#include "framework/sql/storedquery.h"
#include "platform/odbc/selectrows.h"
#include "platform/odbc/sqltext.h"
#include "platform/odbc/value.h"

namespace {

// A value as the column's value box takes it.
QString Shown(const QVariant& value, const QString& fieldType) {
    if (fieldType == QLatin1String("D")) {
        // A date may arrive as text, which is parsed, or as a date-time variant. If the value does
        // not give a valid date-time, it falls through to the generic formatting below.
        const QDateTime at = value.metaType().id() == QMetaType::QString
                                 ? odbcvalue::ParseDateTime(value.toString().trimmed())
                                 : value.toDateTime();
        if (at.isValid()) return at.date().toString(DisplayFormats().ShortDateFormat);
    }
    const int type = value.metaType().id();
    if (type == QMetaType::Double || type == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString().trimmed();
}

}  // namespace

QString ColumnValuesSql(const TQueryEntry& e, const QString& databaseKind) {
    if (e.field_real == QLatin1String("R")) {
        const QString column = CheckedSimpleName(e.field_name);
        return "select distinct " + column + " from " + CheckedSimpleName(e.tbl) + " order by " +
               column;
    }
    if (e.field_real == QLatin1String("C"))
        return "select distinct " + AsWrittenSql(PickFromFieldList(e.field_name, databaseKind)) +
               " " + CheckedSimpleName(e.alias_sql) + " from " + CheckedSimpleName(e.tbl);
    if (e.field_real == QLatin1String("V"))
        return "select distinct " + CheckedIdentifier(e.field_name) + " " +
               CheckedSimpleName(e.alias_sql) + " from " + CheckedSimpleName(e.ref_table);
    // Any other field_real gives an empty text, which ReadColumnValues treats as nothing to offer
    // without running a query.
    return QString();
}

QStringList ReadColumnValues(THdbc& db, const TSqlDialect& dialect, const TQueryEntry& entry) {
    const QString sql = ColumnValuesSql(entry, dialect.Kind());
    if (sql.isEmpty()) return {};
    const TRows rows = RunStoredSelect(db, dialect, sql);
    QStringList values;
    // Duplicates are judged on the formatted text, not on the raw value, while values keeps the
    // order in which the rows came.
    QSet<QString> seen;
    for (int i = 0; i < rows.Count(); ++i) {
        const QVariant v = rows.Value(i, 0);
        // Null or invalid values are skipped, so the list never offers a blank entry.
        if (v.isNull() || !v.isValid()) continue;
        const QString text = Shown(v, entry.field_type);
        // Date-times of one day show as one date.
        if (!seen.contains(text)) {
            seen.insert(text);
            values << text;
        }
    }
    return values;
}

QStringList ReadDataVariables(THdbc& db, const QString& code) {
    const TRows rows =
        SelectRows(db, QStringLiteral("select vardesc from qxddvari where code = :code"),
                   {{QStringLiteral("code"), code.trimmed()}});
    QStringList variables;
    for (int i = 0; i < rows.Count(); ++i) variables << rows.Value(i, 0).toString().trimmed();
    return variables;
}
