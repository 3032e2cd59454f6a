// Rights: an event id of the event tree is granted to a user when the user is
// an administrator, or when any row of qxsysper for the user or for one of
// the user's groups allows it. The answer never depends on the order in
// which the database returns rows.
//
//   if (!HasRight(db, user, isAdmin, "CADTAD")) ...
//   TNavigatorRights r = NavigatorRights(db, user, isAdmin, "CADT");
#pragma once

#include <QSet>
#include <QString>

class THdbc;

// The event ids granted to the user directly or through a group.
QSet<QString> GrantedEvents(THdbc& db, const QString& userCode);
bool HasRight(THdbc& db, const QString& userCode, bool isAdmin, const QString& eventId);

// Whether the event is audited (its qxsysact row has recaudit 'T').
bool EventAudited(THdbc& db, const QString& eventId);

// The insert, edit and delete rights of a navigator's event key (key + "AD",
// "ED", "DL").
struct TNavigatorRights {
    bool insert = true;
    bool edit = true;
    bool remove = true;
};
TNavigatorRights NavigatorRights(THdbc& db, const QString& userCode, bool isAdmin,
                                 const QString& eventKey);
