/*
 * Lists the stored call-table fields from the data dictionary as TDictField values, ordered by
 * alias. The call number and status fields are left out.
 */
#include "client/agentsetup/conditionrulefields.h"

#include "platform/odbc/selectrows.h"

QList<TDictField> ConditionRuleFields(THdbc& db) {
    const TRows rows = SelectRows(
        db, QStringLiteral("select code, field_name, field_alas, field_type, field_len, "
                           "ref_table, ref_key, ref_field from qxddflds "
                           "where tbl = 'QXCALLS' and field_real = 'R' order by field_alas"));
    QList<TDictField> out;
    for (int i = 0; i < rows.Count(); ++i) {
        auto text = [&](int column) { return rows.Value(i, column).toString().trimmed(); };
        TDictField f;
        f.code = text(0);
        // tbl and field_real are fixed by the where clause, so they are set here rather than read.
        f.tbl = QStringLiteral("QXCALLS");
        f.field_name = text(1);
        f.field_alas = text(2);
        f.field_real = QStringLiteral("R");
        // The type is upper-cased so later tests against single letters such as "N" match.
        f.field_type = text(3).toUpper();
        f.field_len = rows.Value(i, 4).toInt();
        f.ref_table = text(5);
        f.ref_key = text(6);
        f.ref_field = text(7);
        const QString name = f.field_name.toLower();
        // The filter runs after reading and matches field_name case-insensitively, so "CallNumber"
        // is dropped too.
        if (name == QLatin1String("callnumber") || name == QLatin1String("stat")) continue;
        out << f;
    }
    return out;
}
