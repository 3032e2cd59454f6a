/*
 * Configures a code lookup from a dictionary column that references another table. Both public
 * overloads collect the entry's ref_table, ref_key, ref_field and field_alas and hand them to
 * Setup, together with a connection. Setup checks the names, finds the description column in the
 * dictionary, and only then changes the reference.
 */
#include "framework/lookup/widgets/referencelookup.h"

#include <QString>

#include "framework/lookup/widgets/codelookup.h"
#include "framework/schema/dictionary.h"
#include "framework/sql/sqlidentifier.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/field.h"

namespace {

void Setup(THdbc& db, const QString& refTable, const QString& refKey, const QString& refField,
           const QString& title, THKWDBReference& reference) {
    // CheckedIdentifier runs before any setter, so a name that is not a plain identifier throws
    // with the reference still untouched.
    const QString table = CheckedIdentifier(refTable);
    const QString key = CheckedIdentifier(refKey);

    // The description column is named by the referenced column's own entry.
    QString display;
    TOEDataSet entry(&db);
    entry.SetSQL(QStringLiteral("select field_real, field_name from qxddflds where code = :code"));
    // The dictionary code is the table followed by the trimmed ref_field, upper-cased; table
    // QXUSERS with ref_field " name " gives QXUSERSNAME.
    entry.ParamByName(QStringLiteral("code")) = (table + refField.trimmed()).toUpper();
    entry.Open();
    // When there is no such entry, display stays empty and the list gets only the code column.
    if (!entry.IsEmpty()) display = CheckedIdentifier(entry.FieldByName("field_name").AsString());
    entry.Close();

    reference.SetHdbc(&db);
    reference.SetLookupDisplay(display);
    reference.SetTable(table);
    reference.SetLookupField(key);
    QList<TLookupColumn> columns{{key, title.trimmed(), 0}};
    if (!display.isEmpty()) columns << TLookupColumn{display, QString(), 0};
    reference.SetColumns(columns);
    reference.ShowDropDownButton();
}

}  // namespace

void SetupReferenceLookup(TOEDataSet& dictionaryField, THKWDBReference& reference) {
    // Reading ref_table and the other columns needs an open, non-empty data set that has a
    // connection.
    if (!dictionaryField.Hdbc() || !dictionaryField.Active() || dictionaryField.IsEmpty())
        throw EDatabaseUsage(QStringLiteral("SetupReferenceLookup: no dictionary row"));
    auto text = [&](const char* name) { return dictionaryField.FieldByName(name).AsString(); };
    Setup(*dictionaryField.Hdbc(), text("ref_table"), text("ref_key"), text("ref_field"),
          text("field_alas"), reference);
}

void SetupReferenceLookup(const TDictField& entry, THdbc& db, THKWDBReference& reference) {
    Setup(db, entry.ref_table, entry.ref_key, entry.ref_field, entry.field_alas, reference);
}
