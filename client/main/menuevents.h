// The menu items each event of qxsysact stands for: the right to the event
// shows the items and opens the windows they open.
//
//   for (const TMenuEvent& e : ReadMenuEvents(db)) ...;
#pragma once

#include <QList>
#include <QString>

class THdbc;

struct TMenuEvent {
    QString Id;
    QString MenuItem;   // the first item; may be empty
    QString MenuItem2;  // a second item, often empty
};

// Every row of qxsysact, texts trimmed.
QList<TMenuEvent> ReadMenuEvents(THdbc& db);
