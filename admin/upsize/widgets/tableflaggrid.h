// The grid of dictionary tables that quenadmin's run windows share: "Table"
// and "Description" read-only, and a pick list "Y"/"N" of the table's flag
// (named uppop_<code>) that stores each change at once.
#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "admin/upsize/databasemove.h"

class QTableWidget;

void FillTableFlagGrid(QTableWidget* grid, const QList<TDatabaseMove::TCopyFlag>& rows,
                       const QString& flagTitle,
                       const std::function<void(const QString& code, bool flag)>& flagChanged);
