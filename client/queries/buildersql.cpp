/*
 * Converts the builder's column grid and sort lists into a TQueryPart, then passes that part
 * either to the statement generator or to the title generator. BuildSQL and GenTitles both go
 * through BuilderQueryPart, so a column or sort item is dropped the same way in the statement and
 * in the preview titles.
 */
#include "client/queries/buildersql.h"

#include "framework/login/loginstate.h"

TQueryPart BuilderQueryPart(const TQueryTable& table, const QVector<TBuilderColumn>& grid,
                            const QStringList& sortFields, const QStringList& sortTypes,
                            const QString& queryName) {
    TQueryPart part;
    part.queryName = queryName;
    part.tableCode = table.code;
    for (const TBuilderColumn& c : grid) {
        // The alias is matched through ColumnByAlias, so it must name an entry of kind R, V or C.
        // The trimmed alias is also kept as the column's title.
        const TQueryEntry* entry = table.ColumnByAlias(c.alias.trimmed());
        if (!entry) continue;
        // Only the exact text "YES" makes a column visible. Any other text, such as "yes", counts
        // as hidden.
        part.columns << TQueryColumn{*entry, c.criteria, c.visible == QLatin1String("YES"),
                                     c.alias.trimmed()};
    }
    for (qsizetype i = 0; i < sortFields.size(); ++i) {
        const TQueryEntry* entry = table.ColumnByAlias(sortFields[i].trimmed());
        if (!entry) continue;
        // A sort field without a type at the same index sorts ascending. For example, with three
        // fields and two types, the third field sorts ascending.
        const bool descending = i < sortTypes.size() && sortTypes[i] == QLatin1String("Descending");
        part.sort << TQuerySortItem{*entry, descending};
    }
    return part;
}

QString BuildSQL(const TQueryTable& table, const QVector<TBuilderColumn>& grid,
                 const QStringList& sortFields, const QStringList& sortTypes,
                 const QString& linkExpression, const TLoginState& login,
                 const QString& queryName) {
    const TQueryPart part = BuilderQueryPart(table, grid, sortFields, sortTypes, queryName);
    return BuildQueryStatement(part, linkExpression, login.DatabaseKind, login.UserCode).Text();
}

QVector<TQueryTitle> GenTitles(const TQueryTable& table, const QVector<TBuilderColumn>& grid) {
    return GenTitles(BuilderQueryPart(table, grid, {}, {}, QString()));
}
