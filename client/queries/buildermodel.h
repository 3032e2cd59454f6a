// The query builder's design without its window: the base table and its
// columns, the optional detail table and its columns, and each part's sort
// lists. A refused change leaves the model as it was and names the reason
// in the text the window shows.
//
//   TBuilderModel m;
//   m.ChangeTable("Calls");
//   QString refusal = m.base.AddColumn(entry);   // empty when added
#pragma once

#include <QString>
#include <QVector>

#include "client/queries/buildersql.h"
#include "client/queries/sortlists.h"

struct TQueryEntry;

extern const QString kFieldAlreadyInQuery;  // "Field already exists in query"
extern const QString kOneColumnMustShow;    // "There must be at least one column visible"
extern const QString kTableChangeQuestion;  // "Changing the table will delete ..."

struct TBuilderPart {
    QVector<TBuilderColumn> columns;
    TSortLists sort;

    // Appends the entry as a visible column without criteria; refused with
    // kFieldAlreadyInQuery when a column has its alias already.
    QString AddColumn(const TQueryEntry& entry);
    // Removes the column; when no remaining column is "YES", the first one
    // becomes "YES", so the part always shows a column.
    void RemoveColumn(int index);
    // "YES" <-> "NO"; the last "YES" column stays "YES" (kOneColumnMustShow).
    QString ToggleVisible(int index);
    void Clear();
};

struct TBuilderModel {
    QString table;        // the base table's description
    QString detailTable;  // empty without a detail part
    TBuilderPart base;
    TBuilderPart detail;

    bool HasDetail() const { return !detailTable.isEmpty(); }
    // A change of the base table drops the columns: ask kTableChangeQuestion
    // first while this is true.
    bool TableChangeDropsColumns() const { return !base.columns.isEmpty(); }
    // Another base table: both parts emptied, no detail part.
    void ChangeTable(const QString& description);
    // The detail switch: on takes the child table, off drops the detail table.
    void SetDetail(bool on, const QString& childTable);
    // Another child table chosen: the detail columns go when it differs.
    void ChooseChildTable(const QString& childTable);
};
