// Which items of the main menu and which module windows a user may use. Each
// event of qxsysact stands for one or two menu items: a user granted the
// event sees them, others do not. A window needs the right of the first menu
// item that opens it, by whatever route it is opened; windows no item opens,
// and items no event names, are free.
//
//   const TMenuRights rights(ReadMenuEvents(db), MainMenuItems());
//   if (rights.WindowAllowed("SSLA", granted)) ...
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <span>

#include "client/main/mainmenuitems.h"
#include "client/main/menuevents.h"

// The menu items of one event, shown or hidden by its right.
struct TMenuItemsShown {
    QString Item;
    QString Item2;  // often empty
    bool Shown = false;
    bool operator==(const TMenuItemsShown&) const = default;
};

class TMenuRights {
public:
    TMenuRights() = default;
    TMenuRights(const QList<TMenuEvent>& events, std::span<const TMainMenuItem> menu);

    // The event that grants the item or the window (any case of its name);
    // empty when it is free.
    QString ItemEvent(const QString& item) const { return itemEvent_.value(item); }
    QString WindowEvent(const QString& window) const {
        return windowEvent_.value(window.toUpper());
    }
    // With the user's granted events; `granted` is asked only for an event.
    template <class Granted>
    bool ItemAllowed(const QString& item, Granted granted) const {
        const QString id = ItemEvent(item);
        return id.isEmpty() || granted(id);
    }
    template <class Granted>
    bool WindowAllowed(const QString& window, Granted granted) const {
        const QString id = WindowEvent(window);
        return id.isEmpty() || granted(id);
    }
    // The items of every event that names one, in the order of the events,
    // shown when the event is among `granted` (a later event decides an item
    // named twice).
    QList<TMenuItemsShown> ItemsShown(const QSet<QString>& granted) const;

private:
    QList<TMenuEvent> events_;
    QHash<QString, QString> itemEvent_;    // menu item name -> event id
    QHash<QString, QString> windowEvent_;  // upper-case window name -> event id
};
