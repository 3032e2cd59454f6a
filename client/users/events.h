// The events of the event tree (qxsysact): what a user may be allowed to do
// and what the audit may log. Read without a screen, in id order.
//
//   for (const TEvent& e : ReadEvents(db)) if (e.auditable) ...
#pragma once

#include <QString>
#include <QVector>

class THdbc;

struct TEvent {
    QString id;
    QString parent;       // empty for a root
    QString description;  // actiondesc, the text the trees show
    bool auditable = false;
    bool audited = false;
};

QVector<TEvent> ReadEvents(THdbc& db);

// Switches the audit of one event on or off (recaudit "T" or "F").
void StoreEventAudited(THdbc& db, const QString& id, bool audited);
