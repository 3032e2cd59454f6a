// The data dictionary as the programs read it: one TDictTable per qxddtabl
// row and one TDictField per qxddflds row, in the order they are stored.
//
//   TDictionary dict = TDictionary::LoadFromDatabase(db);
//   for (const TDictField* f : dict.StoredFields("QXCALLS")) ...
//
// The same rows come from the delivered CSV files when a new database is made.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class THdbc;
struct TCsvTable;

struct TDictTable {
    static constexpr int kSlots = 16;
    QString code;  // upper case
    QString tabldesc;
    QString type;
    QString isdetail;
    QString mastertbl;
    QString masterkey;
    QString linkfld;
    QString formname;
    QString indtag[kSlots];   // trimmed; empty = no index in that slot
    QString nametag[kSlots];  // trimmed
};

struct TDictField {
    QString code;
    QString tbl;
    QString field_name;
    QString field_alas;
    QString alias_sql;
    QString field_real;  // "R", "V" or "C"
    QString field_type;  // "C", "N", "D", "M" or "L"
    int field_len = 0;
    int field_dec = 0;
    QString allowblank;
    QString isunique;
    QString allowquery;
    QString usedef;
    QString defvalue;
    QString field_min;
    QString field_max;
    QString ref_table;
    QString ref_key;
    QString ref_field;
    QString lookup;

    bool IsStored() const { return field_real == QLatin1String("R"); }
};

// One index a table's slots define.
struct TDictIndex {
    int slot = 0;         // 1..16
    QString name;         // table code + tag name
    QString tag;          // tag name (the expression with "+" as "X" when unnamed)
    QString expression;   // e.g. CL_CODE+CLPERCODE
    QStringList columns;  // e.g. {"CL_CODE", "CLPERCODE"}
    bool unique = false;
};

class TDictionary {
public:
    static TDictionary LoadFromDirectory(
        const QString& dictionaryDir);  // qxddtabl.csv, qxddflds.csv
    static TDictionary LoadFromDatabase(THdbc& db);
    static TDictionary FromCsv(const TCsvTable& tables, const TCsvTable& fields);

    const QList<TDictTable>& Tables() const { return tables_; }
    const QList<TDictField>& Fields() const { return fields_; }
    const TDictTable* Table(const QString& code) const;
    const TDictField* Field(const QString& code) const;
    QList<const TDictField*> FieldsOf(const QString& tableCode) const;
    QList<const TDictField*> StoredFields(const QString& tableCode) const;

    // Every set slot, in slot order. Slot 1 holds the table's key and is
    // unique; another slot is unique when its expression is exactly one
    // column whose entry is marked unique.
    QList<TDictIndex> Indexes(const QString& tableCode) const;
    // The key columns of a table (slot 1), upper case; empty when it has none.
    QStringList KeyColumns(const QString& tableCode) const;

private:
    void Index();
    QList<TDictTable> tables_;
    QList<TDictField> fields_;
    QHash<QString, int> tableAt_;
    QHash<QString, int> fieldAt_;
};

// "CL_CODE+CLPERCODE" -> {"CL_CODE", "CLPERCODE"}
QStringList SplitIndexExpression(const QString& expression);
