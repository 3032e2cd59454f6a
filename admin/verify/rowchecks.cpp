/*
 * Runs the row checks on one table. For each entry with both a reference table and key, one query
 * first collects the column's distinct non-null values that have no match in the referenced key
 * column. For text and memo entries, a second query asks whether that table has an empty key.
 * Every row is then read, ordered by the key columns when there are any, and each entry's value is
 * tested against those findings and, for mandatory entries, for blankness. Findings carry a
 * 1-based row number, and Stopped is polled between rows and between entries.
 */
#include "admin/verify/rowchecks.h"

#include <QDateTime>
#include <QSet>
#include <QVariant>
#include <cmath>

#include "framework/schema/dictionary.h"
#include "framework/sql/hkw_lib.h"
#include "framework/sql/sqlidentifier.h"
#include "platform/odbc/reader.h"
#include "platform/odbc/selectvalue.h"

namespace {

// Every name put into statement text passes CheckedSimpleName and is lower-cased.
QString Name(const QString& name) { return CheckedSimpleName(name).toLower(); }

// Blank as the data sets tell it: null, an empty text, a zero date-time or
// floating-point number.
bool IsBlank(const QVariant& v) {
    if (v.isNull()) return true;
    switch (v.typeId()) {
        case QMetaType::QString:
            return v.toString().isEmpty();
        case QMetaType::QDateTime:
            return IsZeroDateTime(v.toDateTime());
        case QMetaType::Double:
            return v.toDouble() == 0.0;
        default:
            return false;
    }
}

// One reference column: the values of the table that its table lacks, and
// whether a blank value finds a match (an empty key there).
struct TReference {
    int entry = 0;
    int column = -1;
    QString refTable;
    QSet<QString> unmatched;
    bool blankMatches = false;
};

// The unmatched set holds AsString text, so the row scan must render values with AsString too for
// the lookup to agree.
TReference ReadReference(THdbc& db, const QString& code, const TDictField& f) {
    TReference r;
    r.refTable = f.ref_table;
    const QString column = Name(f.field_name);
    const QString refTable = Name(f.ref_table);
    const QString refKey = Name(f.ref_key);
    TOEReader rows(db);
    rows.SetSQL(QStringLiteral("select distinct t.%1 from %2 t where t.%1 is not null and not "
                               "exists (select 1 from %3 r where r.%4 = t.%1)")
                    .arg(column, Name(code), refTable, refKey));
    rows.Open();
    while (rows.Next()) r.unmatched.insert(rows.AsString(0));
    rows.Close();
    // Only "C" and "M" entries can match a blank value; for any other type blankMatches stays
    // false.
    if (f.field_type == QLatin1String("C") || f.field_type == QLatin1String("M"))
        r.blankMatches =
            SelectValue(
                db, QStringLiteral("select count(*) from %1 where %2 = :v").arg(refTable, refKey),
                {{QStringLiteral("v"), QString()}})
                .toLongLong() > 0;
    return r;
}

}  // namespace

void TRowChecks::Run(THdbc& db, const QString& code, const QList<TDictField>& entries,
                     const QStringList& keyColumns) const {
    QList<TReference> refs;
    if (references)
        for (int e = 0; e < entries.size(); ++e) {
            const TDictField& f = entries[e];
            if (f.ref_table.trimmed().isEmpty() || f.ref_key.trimmed().isEmpty()) continue;
            refs << ReadReference(db, code, f);
            // The entry index is set after appending, and the column index later, once the reader
            // is open.
            refs.last().entry = e;
        }
    // The row count is the denominator for the progress percentage.
    const qint64 rowCount =
        SelectValue(db, QStringLiteral("select count(*) from %1").arg(Name(code))).toLongLong();
    QString sql = QStringLiteral("select * from %1").arg(Name(code));
    if (!keyColumns.isEmpty()) {
        QStringList order;
        for (const QString& k : keyColumns) order << Name(k);
        sql += QStringLiteral(" order by ") + order.join(QStringLiteral(", "));
    }
    TOEReader rows(db);
    rows.SetSQL(sql);
    rows.Open();
    QList<int> columnOf;
    // A negative index means the table lacks the column.
    for (const TDictField& f : entries) columnOf << rows.ColumnIndex(f.field_name.toLower());
    for (TReference& r : refs) r.column = columnOf[r.entry];

    qint64 counter = 0;
    int lastPercent = -1;
    while (!Stopped() && rows.Next()) {
        const QString row = QString::number(counter + 1);
        for (int e = 0; e < entries.size() && !Stopped(); ++e) {
            const TDictField& f = entries[e];
            const int c = columnOf[e];
            if (c < 0) continue;  // a column the table lacks: the definition check's finding
            const QVariant value = rows.Value(c);
            const bool blank = IsBlank(value);
            if (references)
                for (const TReference& r : refs) {
                    if (r.entry != e) continue;
                    // A blank value is accepted outright when the entry allows blanks.
                    if (blank && f.allowblank == QLatin1String("T")) continue;
                    const QString text = value.isNull() ? QString() : rows.AsString(c);
                    // A null or empty value matches only when the referenced table has an empty
                    // key. With no empty key there, a "C" row holding "" is reported with "" as
                    // its value.
                    const bool matched = value.isNull() || text.isEmpty()
                                             ? r.blankMatches
                                             : !r.unmatched.contains(text);
                    if (!matched)
                        Finding(
                            QStringLiteral("ERROR - Table %1, Row %2 : Field %3 value \"%4\" does "
                                           "not have a corresponding value in table %5")
                                .arg(code, row, f.field_name, text, r.refTable));
                }
            if (mandatory && f.allowblank == QLatin1String("F") && blank)
                Finding(QStringLiteral("ERROR - Table %1, Row %2 : Field %3 is blank")
                            .arg(code, row, f.field_name));
        }
        // An empty table is skipped to avoid dividing by zero. The percentage counts the rows
        // finished before this one: with 200 rows it reports 0, then 1 (0.5 rounds up), and 100 on
        // the last row (199/200 = 99.5).
        if (rowCount != 0) {
            const int percent = int(std::lround(double(counter) / double(rowCount) * 100.0));
            if (percent != lastPercent) RowPercent(lastPercent = percent);
        }
        ++counter;
    }
    rows.Close();
}
