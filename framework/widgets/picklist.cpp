/*
 * Sets up the table as a read-only list with single whole-row selection and no row header, then
 * fills it one row per entry.
 */
#include "framework/widgets/picklist.h"

#include <QHeaderView>
#include <QTableWidget>

void FillPickList(QTableWidget* grid, const QStringList& titles, const QList<QStringList>& rows) {
    grid->setColumnCount(titles.size());
    grid->setHorizontalHeaderLabels(titles);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setRowCount(rows.size());
    // Values past the number of titles are dropped, and a short row leaves its remaining cells
    // empty.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < titles.size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    // An empty list gets no selection.
    if (!rows.isEmpty()) grid->selectRow(0);
}
