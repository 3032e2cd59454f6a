// The index check of a desktop data area: before a program's data module
// connects to a desktop (SQLite) database, every index that the data
// dictionary defines and the database file lacks is built again, so that the
// unique keys and the look-up indexes are there. Nothing is asked; the only
// thing shown is a status text while indexes are built.
//
//   TCheckIndex check;
//   check.ShowStatus = [&](const QString& text) { LbOpening->setText(text); repaint(); };
//   check.CheckIndex(MainScreen->DataSourceName, EdUsername->text(), EdPassword->text());
#pragma once

#include <QString>
#include <functional>

#include "platform/odbc/hdbc.h"

class TCheckIndex {
public:
    // Shown before the first index is built.
    static const QString kReindexing;  // "Reindexing....please wait...."

    // The check's own connection, open only while the check runs.
    THdbc Hdbc1;
    // A full connection string to use instead of the data source name.
    QString ConnectString;
    // Receives the status text; may be empty.
    std::function<void(const QString&)> ShowStatus;

    // Connects, builds every missing index of the tables the dictionary
    // lists, and disconnects. A failure to connect or to read the dictionary
    // passes to the caller (EOdbcError); a failure while indexing one table
    // is shown as an error box (the table's code and the message) and the
    // check goes on with the next table.
    void CheckIndex(const QString& dataSource, const QString& userName, const QString& password);
};

// One check with a check object of its own, as a login window's host runs it
// before connecting: connectString, when given, replaces the data source.
void RunCheckIndex(const QString& dataSource, const QString& userName, const QString& password,
                   const QString& connectString, const std::function<void(const QString&)>& status);
