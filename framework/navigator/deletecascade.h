// What deleting a record takes with it, as the data dictionary describes it:
// a record may not go while a row of another table refers to it, and the
// rows of its detail tables (qxddtabl.mastertbl), and theirs, go first.
//
// Rows are compared by column value: a referring field with the referenced
// table's ref_key column, a detail's link column (linkfld) with its master's
// masterkey column; so tables with keys of several columns are compared
// column by column. The caller runs it and the delete of the record itself
// in one transaction, so that either all of it happens or none.
//
//   TDeleteCascade cascade(db, dictionary);
//   cascade.DeleteDetailRows("QXCLIENT", row);   // row: column (upper case) -> value
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

class THdbc;
class TDictionary;

// One row: column name in upper case -> value.
using TRowValues = QHash<QString, QVariant>;

class TDeleteCascade {
public:
    TDeleteCascade(THdbc& db, const TDictionary& dictionary);

    // Raises TRecordRuleError "This record is cross referenced in table(s)
    // <tabldesc> - cannot delete" when a stored field of a table that is
    // not a detail of `table` (directly or further down) holds the row's
    // value of the column it references.
    void CheckCrossReferences(const QString& table, const TRowValues& row);

    // Checks the row's cross references, then, for every detail table, does
    // the same for each linked row (recursively) and deletes the linked rows.
    void DeleteDetailRows(const QString& table, const TRowValues& row);

    // Whether `ancestor` is reached walking mastertbl upwards from `table`.
    bool IsAncestorTable(const QString& table, const QString& ancestor) const;

private:
    QVariant Typed(const QString& table, const QString& column, const QVariant& value) const;
    bool HasDependents(const QString& table) const;
    QList<TRowValues> LinkedRows(const QString& detail, const QString& linkColumn,
                                 const QVariant& value);

    THdbc& db_;
    const TDictionary& dict_;
};
