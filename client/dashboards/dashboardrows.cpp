/*
 * Prepares the editable dashboard data set and reads the dashboard list, both from qxdashbd in
 * code order.
 */
#include "client/dashboards/dashboardrows.h"

#include "platform/odbc/dataset.h"
#include "platform/odbc/selectrows.h"

void PrepareDashboards(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxdashbd order by code"));
    // Updates are written back to qxdashbd keyed by code alone, so an edit reaches one row only
    // while codes are unique.
    rows.SetUpdateTarget(QStringLiteral("qxdashbd"), {QStringLiteral("code")});
}

QList<TDashboard> ReadDashboards(THdbc& db) {
    const TRows r =
        SelectRows(db, QStringLiteral("select code, descriptio, sql from qxdashbd order by code"));
    QList<TDashboard> list;
    // Values are taken as they come, without trimming, unlike the settings row read for the cube.
    for (int i = 0; i < r.Count(); ++i)
        list << TDashboard{r.Value(i, 0).toString(), r.Value(i, 1).toString(),
                           r.Value(i, 2).toString()};
    return list;
}
