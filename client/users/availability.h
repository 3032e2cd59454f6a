// Whether the system takes logins, as the settings row holds it, and who is
// logged in now. Only the administrator "ADMIN" can log in while the system
// is down; the running programs of other users close at their next
// availability check.
//
//   TSystemAvailability a = ReadSystemAvailability(db);
//   StoreSystemAvailability(db, {!a.available, "Back at noon", 10});
//   for (const TLoggedInUser& u : LoggedInUsers(db, dialect)) ...
#pragma once

#include <QString>
#include <QVector>

class THdbc;
class TSqlDialect;

struct TSystemAvailability {
    bool available = true;  // sysavail "T"
    QString message;        // sysavailms, told to the users when it goes down
    int minutes = 0;        // sysavailmn, minutes until the users' programs close
};

TSystemAvailability ReadSystemAvailability(THdbc& db);
// Writes the three availability columns of the settings row and nothing
// else, so counters and options saved meanwhile by other programs stay.
void StoreSystemAvailability(THdbc& db, const TSystemAvailability& availability);

struct TLoggedInUser {
    QString code;
    QString name;  // first name and surname
};
// Every user whose login lock is held now (the own user among them), in
// code order.
QVector<TLoggedInUser> LoggedInUsers(THdbc& db, const TSqlDialect& dialect);
