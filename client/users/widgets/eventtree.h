// The event tree as the rights and auditing windows show it: one read-only
// node per event with its description, roots for events without a parent
// (or whose parent is missing, so no event is lost), children under their
// parent in the order given. A node can carry a state image: 0 none,
// 1 the event is held, 2 it is not.
//
//   ui.tvRights->SetEvents(ReadEvents(db));
//   connect(ui.tvRights, &TEventTree::CurrentEventChanged, this, &X::EventChanged);
//   ui.tvRights->SetStateImage("SPSPAD", 1);
#pragma once

#include <QHash>
#include <QTreeWidget>

#include "client/users/events.h"

class TEventTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit TEventTree(QWidget* parent = nullptr);

    // Rebuilds the tree; the current event stays current when it is still there,
    // else the first root becomes current.
    void SetEvents(const QVector<TEvent>& events);

    QString CurrentId() const;
    // Makes the event current (expanding its parents); false when there is none.
    bool SelectId(const QString& id);
    void SetStateImage(const QString& id, int image);
    int StateImage(const QString& id) const;
    QTreeWidgetItem* ItemFor(const QString& id) const;

Q_SIGNALS:
    void CurrentEventChanged(const QString& id);

private:
    QHash<QString, QTreeWidgetItem*> items_;
};
