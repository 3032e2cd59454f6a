/*
 * Deletes the detail rows of a row that is being deleted, depth first, following the dictionary's
 * master and detail tables. DeleteDetailRows takes a table and the values of the row, and never
 * deletes that row itself. For each level it first checks cross references, which throw
 * TRecordRuleError. Then, for each detail table whose mastertbl is this table, it recurses into
 * the linked rows when the detail may have dependents, and afterwards deletes the linked rows by
 * their link column. Bound values pass through Typed, and table codes are compared upper-cased.
 */
#include "framework/navigator/deletecascade.h"

#include <QDateTime>

#include "framework/navigator/recordruleerror.h"
#include "framework/schema/dictionary.h"
#include "framework/sql/sqlidentifier.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/value.h"

namespace {

// A value that is invalid or null counts as absent, and the link using it is skipped.
bool IsNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Master chains are short; a longer walk means the dictionary loops.
constexpr int kMaxDepth = 32;

}  // namespace

TDeleteCascade::TDeleteCascade(THdbc& db, const TDictionary& dictionary)
    : db_(db), dict_(dictionary) {}

// The walk follows mastertbl upward. If C's master is B and B's master is A, IsAncestorTable(C, A)
// is true after two steps. An unknown table or an empty master ends the walk with false.
bool TDeleteCascade::IsAncestorTable(const QString& table, const QString& ancestor) const {
    const QString wanted = ancestor.trimmed().toUpper();
    QString current = table.trimmed().toUpper();
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        const TDictTable* t = dict_.Table(current);
        if (!t) return false;
        const QString master = t->mastertbl.trimmed().toUpper();
        if (master.isEmpty()) return false;
        if (master == wanted) return true;
        current = master;
    }
    return false;
}

// The value as the column's dictionary type stores it, so that the
// comparison is the same on every database.
QVariant TDeleteCascade::Typed(const QString& table, const QString& column,
                               const QVariant& value) const {
    // The dictionary code is table plus column, upper-cased. An unknown column has an empty type,
    // so the value passes through unchanged.
    const TDictField* f = dict_.Field(table.toUpper() + column.trimmed().toUpper());
    const QString type = f ? f->field_type.trimmed().toUpper() : QString();
    if (type == QLatin1String("C") || type == QLatin1String("M"))
        return value.metaType().id() == QMetaType::QDateTime
                   ? odbcvalue::DateTimeText(value.toDateTime())
                   : value.toString();
    if (type == QLatin1String("N")) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok) return value;
        // A whole-valued number becomes a qlonglong: 12.0 gives 12, while 12.5 stays a double.
        if (d == double(qlonglong(d))) return qlonglong(d);
        return d;
    }
    if (type == QLatin1String("D") && value.metaType().id() != QMetaType::QDateTime) {
        const QDateTime d = odbcvalue::ParseDateTime(value.toString());
        return d.isValid() ? QVariant(d) : value;
    }
    return value;
}

// The check looks for stored columns of other tables that name this table as their ref_table. If
// one of them holds this row's value, it throws with that table's tabldesc.
void TDeleteCascade::CheckCrossReferences(const QString& table, const TRowValues& row) {
    const QString code = table.trimmed().toUpper();
    const QStringList keys = dict_.KeyColumns(code);
    for (const TDictField& f : dict_.Fields()) {
        if (!f.IsStored() || f.ref_table.trimmed().toUpper() != code) continue;
        const QString other = f.tbl.trimmed().toUpper();
        const TDictTable* t = dict_.Table(other);
        if (!t) continue;
        // Rows of the table's own details go with the cascade.
        if (t->mastertbl.trimmed().toUpper() == code || IsAncestorTable(other, code)) continue;
        const QString column =
            f.ref_key.trimmed().isEmpty() ? keys.value(0) : f.ref_key.trimmed().toUpper();
        const QVariant value = row.value(column);
        if (IsNull(value)) continue;
        THstmt s(db_);
        s.SetSQL(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :v")
                     .arg(CheckedSimpleName(other), CheckedSimpleName(f.field_name)));
        s.ParamByName(QStringLiteral("v")) = Typed(other, f.field_name, value);
        s.Execute();
        // A single fetched row is enough to prove a reference.
        const bool referenced = s.Fetch();
        s.Close();
        if (referenced)
            throw TRecordRuleError(QStringLiteral("This record is cross referenced in table(s) ") +
                                   t->tabldesc + QStringLiteral(" - cannot delete"));
    }
}

// table must already be trimmed and upper-cased, as the caller passes it.
bool TDeleteCascade::HasDependents(const QString& table) const {
    for (const TDictTable& t : dict_.Tables())
        if (t.mastertbl.trimmed().toUpper() == table) return true;
    for (const TDictField& f : dict_.Fields())
        if (f.IsStored() && f.ref_table.trimmed().toUpper() == table) return true;
    return false;
}

QList<TRowValues> TDeleteCascade::LinkedRows(const QString& detail, const QString& linkColumn,
                                             const QVariant& value) {
    QList<TRowValues> rows;
    THstmt s(db_);
    s.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE %2 = :v")
                 .arg(CheckedSimpleName(detail), CheckedSimpleName(linkColumn)));
    s.ParamByName(QStringLiteral("v")) = value;
    s.Execute();
    while (s.Fetch()) {
        TRowValues r;
        for (int i = 0; i < s.ColumnCount(); ++i)
            r.insert(s.ColumnInfo(i).name.toUpper(), s.Column(i));
        rows << r;
    }
    s.Close();
    return rows;
}

void TDeleteCascade::DeleteDetailRows(const QString& table, const TRowValues& row) {
    const QString code = table.trimmed().toUpper();
    // The check runs before this level deletes anything, so a referenced row throws before its own
    // details are removed.
    CheckCrossReferences(code, row);
    const QStringList keys = dict_.KeyColumns(code);
    for (const TDictTable& d : dict_.Tables()) {
        if (d.mastertbl.trimmed().toUpper() != code) continue;
        const QString detail = d.code.trimmed().toUpper();
        // A table that names itself as master, or has no link field, is skipped; this keeps the
        // recursion off the same table.
        if (detail == code || d.linkfld.trimmed().isEmpty()) continue;
        const QString masterColumn =
            d.masterkey.trimmed().isEmpty() ? keys.value(0) : d.masterkey.trimmed().toUpper();
        const QVariant masterValue = row.value(masterColumn);
        if (IsNull(masterValue)) continue;
        // The master's value is converted to the detail link column's type, and is used both to
        // read and to delete the linked rows.
        const QVariant linkValue = Typed(detail, d.linkfld, masterValue);
        // Each linked row is checked, and its own details go, before it does;
        // rows that nothing refers to and that have no details need no look.
        if (HasDependents(detail))
            for (const TRowValues& linked : LinkedRows(detail, d.linkfld, linkValue))
                DeleteDetailRows(detail, linked);
        // The delete comes after the recursion, so the details of a linked row are gone before the
        // row itself.
        THstmt s(db_);
        s.SetSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = :v")
                     .arg(CheckedSimpleName(detail), CheckedSimpleName(d.linkfld)));
        s.ParamByName(QStringLiteral("v")) = linkValue;
        s.Execute();
    }
}
