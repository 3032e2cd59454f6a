/*
 * Reads one part's qxqrydet rows through the caller's scratch data set into a TQueryPart. Each row
 * whose trimmed qryfield code is among the table's entries becomes a column titled by that entry's
 * field_alas, and its filter text is kept untrimmed. Rows with a positive sort_order are also
 * collected with their positions and ordered once all rows are read. The scratch set is closed
 * before its SQL is replaced and again after the read.
 */
#include "client/queries/savedquerypart.h"

#include <algorithm>

#include "platform/odbc/dataset.h"

namespace {

QString Text(TOEDataSet& ds, const char* column) {
    return ds.FieldByName(QLatin1String(column)).AsString().trimmed();
}

}  // namespace

TQueryPart ReadSavedQueryPart(TOEDataSet& scratch, const TQueryTable& table,
                              const QString& queryName, const QString& fieldType) {
    TQueryPart part;
    part.queryName = queryName;
    part.tableCode = table.code;
    struct Sorted {
        double position;
        TQuerySortItem item;
    };
    QVector<Sorted> sorted;
    scratch.Close();
    scratch.SetSQL(QStringLiteral(
        "select * from qxqrydet where qryname = :qryname and fieldtype = :fieldtype"));
    scratch.ParamByName(QStringLiteral("qryname")) = queryName;
    scratch.ParamByName(QStringLiteral("fieldtype")) = fieldType;
    scratch.Open();
    for (scratch.First(); !scratch.Eof(); scratch.Next()) {
        const TQueryEntry* entry = table.ColumnByCode(Text(scratch, "qryfield"));
        if (!entry) continue;
        TQueryColumn column;
        column.entry = *entry;
        column.criteria = scratch.FieldByName(QStringLiteral("qryfilter")).AsString();
        column.visible = Text(scratch, "visible") == QLatin1String("T");
        column.title = entry->field_alas;
        part.columns << column;
        const double position = scratch.FieldByName(QStringLiteral("sort_order")).AsFloat();
        // A position of 0 or below leaves the column unsorted. The stable sort keeps rows with
        // equal positions in database order: positions 2, 1, 2 give the second row first, then the
        // first and the third.
        if (position > 0)
            sorted << Sorted{position, {*entry, Text(scratch, "sort_type") == QLatin1String("D")}};
    }
    scratch.Close();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Sorted& a, const Sorted& b) { return a.position < b.position; });
    for (const Sorted& s : sorted) part.sort << s.item;
    return part;
}
