// The grid of dictionary tables that quenadmin's run windows share: "Table"
// and "Description" read-only, and a pick list "Y"/"N" of the table's flag
// (named uppop_<code>) that stores each change at once in `db`; a change
// that cannot be stored is reported over the grid's window.
#pragma once

#include <QList>
#include <QString>

#include "admin/upsize/databasemove.h"

class QTableWidget;
class THdbc;

void FillTableFlagGrid(QTableWidget* grid, THdbc& db, const QList<TDatabaseMove::TCopyFlag>& rows,
                       const QString& flagTitle);
