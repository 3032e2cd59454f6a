#include "client/main/widgets/lookoutbar.h"

#include <QIcon>
#include <QListWidget>
#include <QStyle>

namespace {

QIcon FolderIcon(const QStyle* style, int icon) {
    static const QStyle::StandardPixmap kPictures[] = {
        QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogListView,
        QStyle::SP_FileDialogContentsView, QStyle::SP_DialogSaveButton};
    return style->standardIcon(kPictures[qBound(0, icon, 3)]);
}

}  // namespace

TLookOutBar::TLookOutBar(QWidget* parent) : QToolBox(parent) {
    setObjectName(QStringLiteral("LookOutBar"));
    setFixedWidth(120);
}

void TLookOutBar::SetFolders(const QList<TTaskbarFolder>& folders) {
    while (count() > 0) {
        QWidget* page = widget(0);
        removeItem(0);
        delete page;
    }
    for (const TTaskbarFolder& folder : folders) {
        auto* items = new QListWidget(this);
        items->setObjectName(QStringLiteral("TaskbarFolder%1").arg(count()));
        items->setIconSize(QSize(32, 32));
        // White text on the inactive caption colour.
        QPalette colours = items->palette();
        colours.setColor(QPalette::Base, QColor(122, 150, 223));
        colours.setColor(QPalette::Text, Qt::white);
        items->setPalette(colours);
        items->setWordWrap(true);
        for (const QString& caption : folder.Items)
            items->insertItem(0, new QListWidgetItem(FolderIcon(style(), folder.Icon), caption));
        const QString folderCaption = folder.Caption;
        connect(items, &QListWidget::itemClicked, this,
                [this, folderCaption](QListWidgetItem* item) {
                    Q_EMIT ItemClicked(folderCaption, item->text());
                });
        addItem(items, folder.Caption);
    }
}

QListWidget* TLookOutBar::FolderItems(int index) const {
    return qobject_cast<QListWidget*>(widget(index));
}
