/*
 * Adds the mobphone column to qxvndcnt when the table lacks it, together with its qxddflds
 * dictionary row, in one transaction. The column type comes from the dialect for a 20-character
 * text field.
 */
#include "client/purchasing/vendorcontacts.h"

#include "framework/sql/sqldialect.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/schema.h"
#include "platform/odbc/selectvalue.h"

void EnsureVendorContactMobile(THdbc& db, const TSqlDialect& dialect) {
    // The column name is compared without regard to case; once it is found, the function returns,
    // so later calls change nothing.
    for (const TSchemaColumn& c : TOESchema(db).Columns(QStringLiteral("qxvndcnt")))
        if (c.name.compare(QLatin1String("mobphone"), Qt::CaseInsensitive) == 0) return;
    TTransaction transaction(db);
    Exec(db, QStringLiteral("alter table qxvndcnt add mobphone %1")
                 .arg(dialect.ColumnType(QStringLiteral("C"), 20, 0)));
    const QVariant known = SelectValue(
        db, QStringLiteral("select count(*) from qxddflds where code = 'QXVNDCNTMOBPHONE'"));
    // The dictionary row can exist without the column, so it is counted first and inserted only
    // when absent.
    if (known.toLongLong() == 0)
        Exec(db, QStringLiteral(
                     "insert into qxddflds (code, tbl, field_name, field_alas, alias_sql, "
                     "field_real, field_type, field_len, field_dec, allowblank, isunique, "
                     "allowquery, usedef, defvalue, field_min, field_max, ref_table, ref_key, "
                     "ref_field, lookup) values ('QXVNDCNTMOBPHONE', 'QXVNDCNT', 'mobphone', "
                     "'Vendor Contact Mobile Phone', '', 'R', 'C', 20, 0, 'T', 'F', 'T', 'F', "
                     "'', '', '', '', '', '', '')"));
    transaction.Commit();
}
