#include "client/main/widgets/lookoutbar.h"

#include <QIcon>
#include <QListWidget>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

QIcon FolderIcon(const QStyle* style, int icon) {
    static const QStyle::StandardPixmap kPictures[] = {
        QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogListView,
        QStyle::SP_FileDialogContentsView, QStyle::SP_DialogSaveButton};
    return style->standardIcon(kPictures[qBound(0, icon, 3)]);
}

// Draws every item of a folder with the folder's icon, so that the items
// themselves hold only their captions.
class TFolderIconDelegate : public QStyledItemDelegate {
public:
    explicit TFolderIconDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
    void SetIcon(const QIcon& icon) { icon_ = icon; }

    // No wider than the folder shows, so that a long caption is cut short
    // with "..." rather than scrolled.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (const auto* list = qobject_cast<const QListWidget*>(option.widget))
            size.setWidth(qMin(size.width(), list->viewport()->width()));
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->icon = icon_;
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = option->widget
                                     ? static_cast<const QListWidget*>(option->widget)->iconSize()
                                     : QSize(16, 16);
    }

private:
    QIcon icon_;
};

}  // namespace

TLookOutBar::TLookOutBar(QWidget* parent) : QToolBox(parent) {
    setObjectName(QStringLiteral("LookOutBar"));
    setFixedWidth(120);
}

void TLookOutBar::SetFolders(const QList<TTaskbarFolder>& folders) {
    // The folders' lists stay and are filled again: only their rows and
    // captions change. Folders no longer needed go.
    while (count() > folders.size()) {
        QWidget* page = widget(count() - 1);
        removeItem(count() - 1);
        delete page;
    }
    for (int i = 0; i < folders.size(); ++i) {
        const TTaskbarFolder& folder = folders[i];
        QListWidget* items = i < count() ? FolderItems(i) : NewFolderList();
        items->setObjectName(QStringLiteral("TaskbarFolder%1").arg(i));
        items->clear();
        static_cast<TFolderIconDelegate*>(items->itemDelegate())
            ->SetIcon(FolderIcon(style(), folder.Icon));
        // Each row goes in at the top: the last one read comes first.
        items->addItems(QStringList(folder.Items.crbegin(), folder.Items.crend()));
        if (i < count())
            setItemText(i, folder.Caption);
        else
            addItem(items, folder.Caption);
    }
    setCurrentIndex(0);
}

QListWidget* TLookOutBar::NewFolderList() {
    auto* items = new QListWidget(this);
    // One line an item beside a small picture; a caption too long is cut
    // short with "...".
    items->setIconSize(QSize(16, 16));
    items->setWordWrap(false);
    items->setTextElideMode(Qt::ElideRight);
    items->setUniformItemSizes(true);
    items->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // White text on the inactive caption colour.
    QPalette colours = items->palette();
    colours.setColor(QPalette::Base, QColor(122, 150, 223));
    colours.setColor(QPalette::Text, Qt::white);
    items->setPalette(colours);
    // A long folder is laid out a hundred rows at a time, between events.
    items->setLayoutMode(QListView::Batched);
    items->setBatchSize(100);
    items->setItemDelegate(new TFolderIconDelegate(items));
    connect(items, &QListWidget::itemClicked, this, [this, items](QListWidgetItem* item) {
        Q_EMIT ItemClicked(itemText(indexOf(items)), item->text());
    });
    return items;
}

QListWidget* TLookOutBar::FolderItems(int index) const {
    return qobject_cast<QListWidget*>(widget(index));
}
