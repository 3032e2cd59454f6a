// TLookOutBar: the main window's task bar, a column of folders (one page
// each) whose items the user clicks to open the work they name. Items are
// added at the top of their folder.
#pragma once

#include <QToolBox>

#include "client/main/taskbarrows.h"

class QListWidget;

class TLookOutBar : public QToolBox {
    Q_OBJECT
public:
    explicit TLookOutBar(QWidget* parent = nullptr);

    // Removes every folder, then adds the given ones in order.
    void SetFolders(const QList<TTaskbarFolder>& folders);
    // The item list of folder `index` (nullptr when there is none).
    QListWidget* FolderItems(int index) const;

private:
    // An empty folder list in the bar's colours.
    QListWidget* NewFolderList();

Q_SIGNALS:
    // An item was clicked: its folder's caption and its own.
    void ItemClicked(const QString& folderCaption, const QString& itemCaption);
};
