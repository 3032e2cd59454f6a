/*
 * Reads one table's dictionary description. First it finds the qxddtabl row whose trimmed
 * description matches, then it reads the qxddflds rows of that table's code, with all values
 * trimmed. The column look-ups search these entries in order. The link helpers build the
 * base-to-detail texts from the checked code, masterkey and linkfld.
 */
#include "client/queries/querydictionary.h"

#include <QStringList>

#include "framework/sql/sqlidentifier.h"
#include "platform/odbc/selectrows.h"

namespace {

QString Text(const TRows& rows, int row, const QString& column) {
    // Every read is trimmed, so the comparisons here and the look-ups by code or alias ignore any
    // stored padding.
    return rows.Value(row, column).toString().trimmed();
}

template <typename Key>
const TQueryEntry* Find(const QVector<TQueryEntry>& entries, const QString& value, Key key) {
    // Entries of any other field_real kind are never returned, even when the key matches. When
    // several entries share a key, the first in entry order wins.
    static const QStringList kinds = {"R", "V", "C"};
    for (const TQueryEntry& e : entries)
        if (e.*key == value && kinds.contains(e.field_real)) return &e;
    return nullptr;
}

}  // namespace

const TQueryEntry* TQueryTable::ColumnByCode(const QString& value) const {
    return Find(entries, value, &TQueryEntry::code);
}

const TQueryEntry* TQueryTable::ColumnByAlias(const QString& value) const {
    return Find(entries, value, &TQueryEntry::field_alas);
}

TQueryTable ReadQueryTable(THdbc& db, const QString& description) {
    TQueryTable table;
    // Stored values may carry blanks that a comparison in SQL would not
    // ignore on every database, so the rows are matched here, trimmed.
    const TRows tables =
        SelectRows(db, QStringLiteral("select code, tabldesc, linkfld, masterkey from qxddtabl"));
    for (int i = 0; i < tables.Count(); ++i) {
        // The first row whose trimmed tabldesc equals the trimmed description is used, and later
        // rows with the same description are ignored.
        if (Text(tables, i, "tabldesc") != description.trimmed()) continue;
        table.code = Text(tables, i, "code");
        table.tabldesc = Text(tables, i, "tabldesc");
        table.linkfld = Text(tables, i, "linkfld");
        table.masterkey = Text(tables, i, "masterkey");
        break;
    }
    // When no row matches, code stays empty, the fields are not read, and the table has no
    // entries.
    if (table.code.isEmpty()) return table;
    const TRows fields = SelectRows(
        db, QStringLiteral("select code, tbl, field_name, field_real, field_type, alias_sql, "
                           "lookup, ref_table, ref_key, field_alas from qxddflds"));
    for (int i = 0; i < fields.Count(); ++i) {
        // All qxddflds rows are fetched and filtered here by trimmed tbl, so each entry belongs to
        // the found table.
        if (Text(fields, i, "tbl") != table.code) continue;
        TQueryEntry e;
        e.code = Text(fields, i, "code");
        e.tbl = Text(fields, i, "tbl");
        e.field_name = Text(fields, i, "field_name");
        e.field_real = Text(fields, i, "field_real");
        e.field_type = Text(fields, i, "field_type");
        e.alias_sql = Text(fields, i, "alias_sql");
        e.lookup = Text(fields, i, "lookup");
        e.ref_table = Text(fields, i, "ref_table");
        e.ref_key = Text(fields, i, "ref_key");
        e.field_alas = Text(fields, i, "field_alas");
        table.entries << e;
    }
    return table;
}

QString QueryLinkExpression(const TQueryTable& base, const TQueryTable& detail) {
    // For example, code CALLS and masterkey CALLNO give "CALLS.CALLNO". Each side is checked as a
    // plain name.
    return CheckedSimpleName(base.code) + "." + CheckedSimpleName(detail.masterkey);
}

QString QueryLinkCondition(const TQueryTable& detail) {
    // For example, linkfld PARENT and masterkey CALLNO give "PARENT= :CALLNO", a named parameter
    // that takes its value from the base row's link column.
    return CheckedSimpleName(detail.linkfld) + "= :" + CheckedSimpleName(detail.masterkey);
}
