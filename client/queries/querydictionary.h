// The data dictionary as saved queries read it: one table (its qxddtabl row
// found by description) and its own qxddflds entries. Values are trimmed;
// look-ups are exact and case-sensitive.
//
//   TQueryTable calls = ReadQueryTable(db, "Calls");
//   const TQueryEntry* e = calls.ColumnByCode("QXCALLSPRIORITY");
#pragma once

#include <QString>
#include <QVector>

class THdbc;

struct TQueryEntry {
    QString code;
    QString tbl;
    QString field_name;
    QString field_real;  // "R" stored, "V" lookup, "C" calculated
    QString field_type;  // "C", "N", "D", ...
    QString alias_sql;
    QString lookup;
    QString ref_table;
    QString ref_key;
    QString field_alas;
};

struct TQueryTable {
    QString code;  // empty when no table has the description
    QString tabldesc;
    QString linkfld;
    QString masterkey;
    QVector<TQueryEntry> entries;

    // The entry a query column names, by code or by alias (field_alas):
    // only entries with a stored ("R"), lookup ("V") or calculated ("C")
    // value; nullptr when there is none.
    const TQueryEntry* ColumnByCode(const QString& code) const;
    const TQueryEntry* ColumnByAlias(const QString& alias) const;
};

// The qxddtabl row whose tabldesc is `description`, with the qxddflds rows
// whose tbl is its code.
TQueryTable ReadQueryTable(THdbc& db, const QString& description);

// The column of the base result that the detail's parameter reads: the base
// table's code, "." and the detail table's masterkey.
QString QueryLinkExpression(const TQueryTable& base, const TQueryTable& detail);

// The detail's link condition: linkfld "= :" masterkey.
QString QueryLinkCondition(const TQueryTable& detail);
