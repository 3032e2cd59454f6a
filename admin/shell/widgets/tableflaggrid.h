// The grid of quenadmin's table-selection windows: one row per dictionary
// table in code order, "Table" and "Description" read-only and a "Y"/"N"
// list on the table's selection flag, stored as it is changed. The list of
// a table is named "uppop_" + its code.
//
//   FillTableFlags(RxDBGrid1, db, "Copy");
#pragma once

class QString;
class QTableWidget;
class THdbc;

void FillTableFlags(QTableWidget* grid, THdbc& db, const QString& flagTitle);
