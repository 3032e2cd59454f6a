/*
 * Builds two lookups from the events, one from item name to event and one from upper-case window
 * name to event, and answers which items each granted set shows.
 */
#include "client/main/menurights.h"

TMenuRights::TMenuRights(const QList<TMenuEvent>& events, std::span<const TMainMenuItem> menu)
    : events_(events) {
    // The first event to name an item keeps it; later events naming the same item are skipped.
    for (const TMenuEvent& e : events)
        for (const QString& item : {e.MenuItem, e.MenuItem2})
            if (!item.isEmpty() && !itemEvent_.contains(item)) itemEvent_.insert(item, e.Id);
    for (const TMainMenuItem& item : menu) {
        const QString window = QString::fromUtf8(item.form).toUpper();
        const QString id = itemEvent_.value(QString::fromUtf8(item.name));
        // A window takes the event of the first menu entry that opens it and has an event.
        if (!window.isEmpty() && !id.isEmpty() && !windowEvent_.contains(window))
            windowEvent_.insert(window, id);
    }
}

QList<TMenuItemsShown> TMenuRights::ItemsShown(const QSet<QString>& granted) const {
    QList<TMenuItemsShown> shown;
    for (const TMenuEvent& e : events_)
        if (!e.MenuItem.isEmpty()) shown.append({e.MenuItem, e.MenuItem2, granted.contains(e.Id)});
    return shown;
}
