// The dashboards (qxdashbd): the rows the settings window edits, and the
// list the live statistics window offers, in code order.
//
//   TOEDataSet rows(&context.Db());
//   PrepareDashboards(rows);
//   for (const TDashboard& d : ReadDashboards(context.Db())) combo->addItem(d.Description);
#pragma once

#include <QList>
#include <QString>

class THdbc;
class TOEDataSet;

struct TDashboard {
    QString Code;
    QString Description;
    QString Sql;
};

void PrepareDashboards(TOEDataSet& rows);
QList<TDashboard> ReadDashboards(THdbc& db);
