/*
 * Turns a dashboard's statement into pie slices. DashboardSlices runs the statement, checks for
 * the name and f1 columns and builds one slice per row, then GatherSmallSlices folds the small
 * ones together. PieSliceCaption labels a slice against the same positive total.
 */
#include "client/dashboards/dashboardslices.h"

#include "framework/sql/storedquery.h"
#include "platform/odbc/exceptionmessage.h"

namespace {

// Zero and negative values are left out of the total, so every share is measured against the
// positive values only.
double PositiveTotal(const QList<TPieSlice>& slices) {
    double total = 0;
    for (const TPieSlice& s : slices)
        if (s.Value > 0) total += s.Value;
    return total;
}

}  // namespace

QString PieSliceCaption(const TPieSlice& slice, const QList<TPieSlice>& slices) {
    const double total = PositiveTotal(slices);
    const QString caption =
        slice.Label + QStringLiteral(": ") + QString::number(slice.Value, 'g', 15);
    // Avoids dividing by zero when no value is positive.
    if (total <= 0) return caption;
    // For example, values 12, 30 and -6 give a total of 42, and the 12 is captioned with 28.6%. A
    // negative value gets a negative share.
    return caption + QStringLiteral(" (%1%)").arg(slice.Value * 100 / total, 0, 'f', 1);
}

QList<TPieSlice> GatherSmallSlices(const QList<TPieSlice>& slices) {
    const double total = PositiveTotal(slices);
    QList<TPieSlice> kept;
    TPieSlice others{QStringLiteral("Others > 1%"), 0};
    int gathered = 0;
    for (const TPieSlice& s : slices) {
        // Value*100 < total tests for under 1 percent without dividing; with a zero total nothing
        // is gathered. For example, 50, 40 and 0.5 give a total of 90.5; 0.5*100 = 50 < 90.5, so
        // 0.5 goes to Others. A negative value always passes this test when the total is positive,
        // so it is summed into Others too.
        if (total > 0 && s.Value * 100 < total) {
            others.Value += s.Value;
            ++gathered;
        } else {
            kept << s;
        }
    }
    // Others is added only when something was gathered, after the kept slices, which stay in their
    // original order.
    if (gathered > 0) kept << others;
    return kept;
}

QList<TPieSlice> DashboardSlices(THdbc& db, const TSqlDialect& dialect, const QString& sql) {
    TRows rows;
    try {
        rows = RunStoredSelect(db, dialect, sql);
    } catch (const std::exception& e) {
        throw EDashboard("The dashboard's statement cannot be run: " +
                         ExceptionMessage(e).toStdString());
    }
    const int name = rows.ColumnIndex(QStringLiteral("name"));
    const int value = rows.ColumnIndex(QStringLiteral("f1"));
    // The columns are found by name, so their position and any extra columns do not matter.
    if (name < 0 || value < 0)
        throw EDashboard("The dashboard's statement must return the columns name and f1");
    QList<TPieSlice> slices;
    for (int i = 0; i < rows.Count(); ++i)
        slices << TPieSlice{rows.Value(i, name).toString(), rows.Value(i, value).toDouble()};
    return GatherSmallSlices(slices);
}
