// The row checks of a structure check: every row of a table, read in key
// order so that "Row n" is the same on every run and database kind, is
// checked for reference values without a match in the referenced table and
// for blank mandatory columns. Reference values never enter statement text:
// each reference column is compared with its table once, in the database.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class THdbc;
struct TDictField;

struct TRowChecks {
    bool references = false;
    bool mandatory = false;
    std::function<void(const QString& finding)> Finding;
    std::function<void(int percent)> RowPercent;  // when it changes
    std::function<bool()> Stopped;                // ends the reading when true

    // entries: the table's stored dictionary entries, in dictionary order.
    void Run(THdbc& db, const QString& code, const QList<TDictField>& entries,
             const QStringList& keyColumns) const;
};
