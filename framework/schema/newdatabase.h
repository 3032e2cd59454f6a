// What every new database is given besides its tables: the settings row and
// the first administrator. The project's set-up command and quenadmin's
// database creation both write them here.
//
//   TStartingNumbers n; n.call = 1000;
//   InsertSettingsRow(db, n);          // f_callno 1000, l_callno 999
//   InsertAdminUser(db, dictionary, typedPassword);
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class TDictionary;
class THdbc;

// The first number of each kind of document; the settings row stores the
// number before it as the last one issued.
struct TStartingNumbers {
    qint64 call = 1;
    qint64 cmProject = 1;        // change-management projects
    qint64 sla = 1;              // service level agreements
    qint64 purchaseRequest = 1;  // purchase requests
    qint64 purchaseOrder = 1;    // purchase orders
};

// The settings row of a new database, column by column. Columns a new
// database leaves empty until the options screen sets them are not listed.
QList<QPair<QString, QVariant>> NewSettingsRow(const TStartingNumbers& numbers);

// Appends the settings row (the table must be empty).
void InsertSettingsRow(THdbc& db, const TStartingNumbers& numbers);

// The user ADMIN, an administrator who accepts calls and sees all calls, with
// the digest of password; every other column of qxusers with a dictionary
// default gets it, as a user made in the Users window does. An empty
// password is refused.
void InsertAdminUser(THdbc& db, const TDictionary& dictionary, const QString& password);
