/*
 * Builds a one-column, read-only tree from a list of events. Each item stores its event id and
 * state number in data roles, and items_ indexes the items by id, so lookups by id never walk the
 * tree. Qt's current-item changes are turned into CurrentEventChanged, carrying the new item's id
 * or an empty id when nothing is current. State icons are drawn at run time by StateIcon.
 */
#include "client/users/widgets/eventtree.h"

#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

namespace {

// kIdRole holds the event id, and kImageRole holds the state number that StateImage reads back.
constexpr int kIdRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;

// Draws a 14x14 icon. Image 0 gives a transparent pixmap, so the text keeps its indent; 1 gives a
// box with a green tick; any other value gives a box with a red cross.
QIcon StateIcon(int image) {
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    if (image == 0) return QIcon(pm);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 11, 11));
    if (image == 1) {
        p.setPen(QPen(QColor(0, 130, 0), 2));
        p.drawPolyline(QPolygonF({QPointF(4, 7.5), QPointF(6.5, 10), QPointF(11, 4)}));
    } else {
        p.setPen(QPen(QColor(190, 0, 0), 2));
        p.drawLine(QPointF(4.5, 4.5), QPointF(9.5, 9.5));
        p.drawLine(QPointF(9.5, 4.5), QPointF(4.5, 9.5));
    }
    return QIcon(pm);
}

}  // namespace

TEventTree::TEventTree(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    header()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        Q_EMIT CurrentEventChanged(item ? item->data(0, kIdRole).toString() : QString());
    });
}

void TEventTree::SetEvents(const QVector<TEvent>& events) {
    // The current id is taken before clear() so it can be restored afterwards.
    const QString current = CurrentId();
    {
        // Signals are blocked while clearing and refilling, so the listeners never see the
        // intermediate changes of the current item. They only hear the outcome emitted after the
        // block ends.
        const QSignalBlocker block(this);
        clear();
        items_.clear();
        // The tree is built in two passes. The first creates and indexes every item, so the second
        // can attach a child to a parent listed after it. For example, with events C (parent P)
        // and then P, both exist before C is placed under P.
        for (const TEvent& e : events) {
            auto* item = new QTreeWidgetItem(QStringList{e.description});
            item->setData(0, kIdRole, e.id);
            item->setData(0, kImageRole, 0);
            items_.insert(e.id, item);
        }
        for (const TEvent& e : events) {
            QTreeWidgetItem* item = items_.value(e.id);
            QTreeWidgetItem* parentItem =
                e.parent.isEmpty() || e.parent == e.id ? nullptr : items_.value(e.parent);
            if (parentItem)
                parentItem->addChild(item);
            else
                addTopLevelItem(item);
        }
    }
    // If the old id survives, SelectId makes it current and the unblocked signal reports it;
    // otherwise the first root becomes current. An empty tree emits an empty id explicitly,
    // because the blocked clear() emitted nothing.
    if (!SelectId(current) && topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
    else if (topLevelItemCount() == 0)
        Q_EMIT CurrentEventChanged(QString());
}

QString TEventTree::CurrentId() const {
    const QTreeWidgetItem* item = currentItem();
    return item ? item->data(0, kIdRole).toString() : QString();
}

bool TEventTree::SelectId(const QString& id) {
    QTreeWidgetItem* item = items_.value(id);
    if (!item) return false;
    // Every ancestor is expanded so the item is visible before scrolling to it.
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    setCurrentItem(item);
    scrollToItem(item);
    return true;
}

void TEventTree::SetStateImage(const QString& id, int image) {
    QTreeWidgetItem* item = items_.value(id);
    if (!item) return;
    // The number is kept beside the icon so StateImage can read it back. An unknown id is ignored
    // and reads back as 0.
    item->setData(0, kImageRole, image);
    item->setIcon(0, StateIcon(image));
}

int TEventTree::StateImage(const QString& id) const {
    const QTreeWidgetItem* item = items_.value(id);
    return item ? item->data(0, kImageRole).toInt() : 0;
}

QTreeWidgetItem* TEventTree::ItemFor(const QString& id) const { return items_.value(id); }
