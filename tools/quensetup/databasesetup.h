// Fills an empty database with everything a new Quenrix database is
// delivered with: every table made from the delivered dictionary, the
// dictionary itself, the system rows under data/rows, the settings row and
// the first administrator.
//
//   TSetupOptions o; o.dataDir = "data"; o.adminPassword = pw;
//   PopulateDatabase(db, "F", o);
#pragma once

#include <QString>
#include <functional>

class THdbc;

struct TSetupOptions {
    QString dataDir;        // holds dictionary/ and rows/
    QString adminPassword;  // the ADMIN user's password (stored as its digest)
    // The first number of each kind of document; the settings row stores the
    // number before it as the last one issued.
    qint64 firstCallNumber = 1000;
    qint64 firstCmNumber = 1;                      // change-management projects
    qint64 firstSlaNumber = 1;                     // service level agreements
    qint64 firstRequestNumber = 1;                 // purchase requests
    qint64 firstOrderNumber = 1;                   // purchase orders
    std::function<void(const QString&)> progress;  // one line per step
};

// Throws std::runtime_error (or EOdbcError) and leaves the database as it
// was when the target already holds Quenrix tables or anything fails.
void PopulateDatabase(THdbc& db, const QString& kind, const TSetupOptions& options);

// The default location of the delivered rows: the source tree's data/.
QString DefaultDataDir();
