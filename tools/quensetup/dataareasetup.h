// Makes a data area: the database, its ODBC data source and its line in
// quendata.ini. A desktop area is a new folder with one SQLite file; a
// server area is an existing empty database reached through a DSN.
//
//   TDesktopArea a{"/srv/q/demo", "QuenrixDemo", "Demo", "/srv/q/quendata.ini"};
//   CreateDesktopDataArea(a, options);
#pragma once

#include <QString>

#include "tools/quensetup/databasesetup.h"

struct TDesktopArea {
    QString directory;  // must not exist, or be empty
    QString dsn;        // the user DSN to write
    QString name;       // the data area name users pick
    QString iniFile;    // quendata.ini to append to (created when missing)
};

struct TServerArea {
    QString dsn;   // an existing DSN of an empty database
    QString user;  // login for the DSN (may be empty when the DSN names one)
    QString password;
    QString kind = QStringLiteral("C2");
    QString name;
    QString iniFile;
};

// The name of the database file inside a desktop data area.
QString DesktopDatabaseFile();

// Both throw std::runtime_error with a clear message and change nothing
// when an argument is bad, the target is not empty or cannot be reached.
void CreateDesktopDataArea(const TDesktopArea& area, const TSetupOptions& options);
void CreateServerDataArea(const TServerArea& area, const TSetupOptions& options);
