// The helpers of hkw_lib that work on widgets: filling a grid and opening a
// document with the desktop's program for it.
#include <QDesktopServices>
#include <QFileInfo>
#include <QTableWidget>
#include <QUrl>

#include "framework/sql/hkw_lib.h"
#include "platform/ui/messages.h"

void FillGridFromCommaText(const QString& commaText, QTableWidget* grid) {
    const QStringList items = SplitCommaText(commaText);
    if (grid->columnCount() == 0) grid->setColumnCount(1);
    grid->setRowCount(grid->rowCount() + int(items.size()));
    for (int i = 0; i < items.size(); ++i) {
        QTableWidgetItem* cell = grid->item(i, 0);
        if (cell)
            cell->setText(items[i]);
        else
            grid->setItem(i, 0, new QTableWidgetItem(items[i]));
    }
}

void OpenDocument(const QString& fileName, QWidget* parent) {
    if (fileName.isEmpty()) return;
    const QFileInfo info(fileName);
    if (info.isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    else
        ui::ShowError(QStringLiteral("File does not exist"), parent);
}
