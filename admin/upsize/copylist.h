// The tables whose rows a new database receives from the database it is
// created from: the dictionary, the code tables and the report catalogue.
#pragma once

#include <QString>

// True when code is one of them, compared exactly (upper case).
bool NewDatabaseCopyTable(const QString& code);
