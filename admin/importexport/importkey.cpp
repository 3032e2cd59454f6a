/*
 * Returns the columns of the table's first unique index, or an empty list when it has none.
 */
#include "admin/importexport/importkey.h"

#include "platform/odbc/schema.h"

QStringList UpdateKeyOf(THdbc& db, const QString& table) {
    for (const TSchemaIndex& index : TOESchema(db).Indexes(table))
        if (index.unique) return index.columns;
    return {};
}
