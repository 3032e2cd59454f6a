// What one structure check of the database does, as the verify window's
// boxes set it.
#pragma once

#include <QString>

struct TVerifyOptions {
    bool mandatory = false;    // blank mandatory columns of every row
    bool references = false;   // reference values of every row
    bool definitions = false;  // dictionary entries against the tables' columns
    // 0: the tables are changed to match the dictionary; 1: the dictionary
    // is changed to match the tables.
    int fixMethod = 0;
    bool fixNow = false;       // carry out the repairs; otherwise findings only
    QString sqlFile;           // repairs written here when named
    QString logFile;           // every line of the run written here when named
    bool haltOnError = false;  // the run ends after its first finding

    bool AnyCheck() const { return mandatory || references || definitions; }
};
