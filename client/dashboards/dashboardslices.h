// The slices of a dashboard's pie. A dashboard's statement is written by
// one user and run by all, so it runs as a stored select: one SELECT,
// read-only. It returns one row per slice, the label in `name` and the
// value in `f1`; slices under 1 percent of the total are gathered into one
// slice "Others > 1%" at the end.
//
//   QList<TPieSlice> slices = DashboardSlices(db, dialect, dashboard.Sql);
#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

class THdbc;
class TSqlDialect;

struct TPieSlice {
    QString Label;
    double Value = 0;
    bool operator==(const TPieSlice&) const = default;
};

// A statement that is refused, fails or gives no `name` and `f1`.
class EDashboard : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws EDashboard with a message for the user; nothing is written.
QList<TPieSlice> DashboardSlices(THdbc& db, const TSqlDialect& dialect, const QString& sql);
// Slices of less than 1 percent of the total (of the positive values)
// become one slice "Others > 1%" holding their sum, after the others.
QList<TPieSlice> GatherSmallSlices(const QList<TPieSlice>& slices);

// The slice's caption on the chart: its label, its value and its share of
// the total (of the positive values) to one decimal: "Smith: 12 (25.0%)".
// Without a positive total the share is left out.
QString PieSliceCaption(const TPieSlice& slice, const QList<TPieSlice>& slices);
