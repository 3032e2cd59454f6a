// A read-only pick list in a table: one row per entry, whole rows selected,
// the first row current, the last column taking the room left.
//
//   FillPickList(ui.DBGrid1, {"Code", "Description"}, {{"R1", "Reboot"}});
#pragma once

#include <QList>
#include <QStringList>

class QTableWidget;

void FillPickList(QTableWidget* grid, const QStringList& titles, const QList<QStringList>& rows);
