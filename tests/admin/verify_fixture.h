// What the tests of the structure check share: a table with every kind of
// damage and the findings a check of it lists.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectrows.h"

// A table of its own in the dictionary (key "code", unique) and in the
// database with every kind of damage: a wrong length, precision, nullability
// and type, a column the dictionary lacks and one the table lacks, orphan
// references holding a quote, a colon and a date, and a blank mandatory
// value. The reference to QXCALLS is on a date column; no call exists.
inline void MakeDamagedTable(THdbc& db) {
    db.ExecSQL(
        "insert into qxddtabl (code, tabldesc, indtag1, uppop) values ('QXVTEST', 'Verify test', "
        "'CODE', 'Y')");
    struct Entry {
        const char* name;
        const char* type;
        int len, dec;
        const char* blank;
        const char* refTable;
        const char* refKey;
    } entries[] = {
        {"code", "C", 10, 0, "F", "", ""},
        {"client", "C", 10, 0, "T", "QXCLIENT", "code"},
        {"opened", "D", 0, 0, "T", "QXCALLS", "dateopen"},
        {"amount", "N", 10, 2, "T", "", ""},
        {"note", "C", 20, 0, "T", "", ""},
        {"mand", "C", 10, 0, "F", "", ""},
        {"typed", "C", 8, 0, "T", "", ""},
        {"missing", "C", 5, 0, "T", "", ""},
    };
    for (const Entry& e : entries)
        db.ExecSQL(QStringLiteral("insert into qxddflds (code, tbl, field_name, field_alas, "
                                  "field_real, field_type, field_len, field_dec, allowblank, "
                                  "isunique, ref_table, ref_key) values ('QXVTEST%1', 'QXVTEST', "
                                  "'%2', '%2', 'R', '%3', %4, %5, '%6', '%7', '%8', '%9')")
                       .arg(QString(e.name).toUpper(), e.name, e.type)
                       .arg(e.len)
                       .arg(e.dec)
                       .arg(e.blank, QString(e.name) == "code" ? "T" : "F", e.refTable, e.refKey));
    db.ExecSQL(
        "create table qxvtest (code VARCHAR(10) NOT NULL, client VARCHAR(10) NULL, opened "
        "TIMESTAMP NULL, amount NUMERIC(9,2) NULL, note VARCHAR(30) NULL, mand VARCHAR(10) NULL, "
        "typed NUMERIC(8,2) NULL, extra VARCHAR(5) NULL)");
    db.ExecSQL("create unique index qxvtestcode on qxvtest (code)");
    db.ExecSQL("insert into qxclient (code, clname) values ('ACME', 'Acme')");
    db.ExecSQL(
        "insert into qxvtest (code, client, amount, note, mand) values ('A3', 'ACME', 12.5, "
        "'three', 'y')");
    db.ExecSQL("insert into qxvtest (code, client, mand) values ('A1', 'O''Neil', 'x')");
    db.ExecSQL(
        "insert into qxvtest (code, client, opened, mand) values ('A2', 'A::B', {ts '2026-01-02 "
        "03::04::05'}, '')");
    db.ExecSQL("insert into qxvtest (code, mand) values ('A4', 'z')");
}

inline const QStringList kDefinitionFindings = {
    "ERROR - Data Dictionary and Table mismatch of length/precision property of field amount in "
    "table QXVTEST",
    "ERROR - Data Dictionary and Table mismatch of length/precision property of field note in "
    "table QXVTEST",
    "ERROR - Data Dictionary and Table mismatch of null property of field mand in table QXVTEST",
    "ERROR - Data Dictionary and Table field type mismatch of field typed in table QXVTEST",
    "ERROR - Field defined in data dictionary does not exist in table : QXVTEST.missing",
    "ERROR - Field defined in table does not exist in data dictionary : QXVTEST.extra",
};
inline const QStringList kRowFindings = {
    "ERROR - Table QXVTEST, Row 1 : Field client value \"O'Neil\" does not have a corresponding "
    "value in table QXCLIENT",
    "ERROR - Table QXVTEST, Row 2 : Field client value \"A:B\" does not have a corresponding "
    "value in table QXCLIENT",
    "ERROR - Table QXVTEST, Row 2 : Field opened value \"2026-01-02 03:04:05\" does not have a "
    "corresponding value in table QXCALLS",
    "ERROR - Table QXVTEST, Row 2 : Field mand is blank",
};

// The columns of the damaged table that a repair keeps as they are.
inline const QStringList kKeptColumns = {"code", "client", "opened", "amount", "note", "mand"};

// Every row of the table as text over the given columns, sorted: the same
// list before and after a repair when no value was lost or changed.
inline QStringList EveryRow(THdbc& db, const QString& table, const QStringList& columns) {
    const TRows rows =
        SelectRows(db, QStringLiteral("select %1 from %2").arg(columns.join(", "), table));
    QStringList out;
    for (int r = 0; r < rows.Count(); ++r) {
        QStringList values;
        for (int c = 0; c < columns.size(); ++c) {
            const QVariant v = rows.Value(r, c);
            values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        out << values.join('|');
    }
    out.sort();
    return out;
}

// The names of the table's indexes, lower case and sorted (SQLite's own
// automatic ones left out).
inline QStringList IndexNames(THdbc& db, const QString& table, bool desktop) {
    const TRows rows = SelectRows(
        db,
        desktop ? QStringLiteral("select name from sqlite_master where type = 'index' and "
                                 "tbl_name = :t and sql is not null")
                : QStringLiteral("select indexname as name from pg_indexes where tablename = :t"),
        {{QStringLiteral("t"), table}});
    QStringList names;
    for (int r = 0; r < rows.Count(); ++r) names << rows.Value(r, 0).toString().toLower();
    names.sort();
    return names;
}
