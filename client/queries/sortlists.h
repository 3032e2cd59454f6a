// The sort lists of one part of a query in the builder: the columns not yet
// sorted ("Available Fields"), the sorted ones, first key at the top ("Sorted
// Fields"), and beside them one direction per sorted entry ("Sort Order",
// "Ascending" or "Descending"). Entries are the columns' aliases.
//
//   TSortLists s;
//   CheckRemovedSortFields(s, grid);   // fills the available list
//   s.available.Select(0);
//   s.Include();                       // moves it, "Ascending"
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

struct TBuilderColumn;

// A list with multiple selection.
struct TPickList {
    QStringList items;
    QVector<bool> selected;  // one flag per item

    int Count() const { return static_cast<int>(items.size()); }
    bool IsSelected(int i) const { return i >= 0 && i < selected.size() && selected[i]; }
    void Append(const QString& item);
    void RemoveAt(int i);
    void Clear();
    void Select(int i, bool on = true);
};

// Walks the source from its last entry to its first; each selected entry is
// appended to the target and removed from the source (several selected
// entries arrive in reverse order).
void MoveSelected(TPickList& source, TPickList& target);

// The position of the first selected entry, -1 when none.
int GetFirstSelection(const TPickList& list);

// Selects only the entry at `position`; -1 means the first entry and a
// position past the end the last one. An empty list keeps no selection.
void SetItem(TPickList& list, int position);

extern const QString kAscending;   // "Ascending"
extern const QString kDescending;  // "Descending"

struct TSortLists {
    TPickList available;
    TPickList sorted;
    QStringList directions;  // parallel to sorted.items

    // ">", ">>", "<", "<<".
    void Include();
    void IncludeAll();
    void Exclude();
    void ExcludeAll();
    // ">" and ">>" are enabled while there are available entries, "<" and
    // "<<" while there are sorted ones.
    bool CanInclude() const { return available.Count() > 0; }
    bool CanExclude() const { return sorted.Count() > 0; }

    // Double-click on a direction: "Ascending" becomes "Descending", anything
    // else "Ascending". Out of range does nothing.
    void ToggleDirection(int position);
    // The ascending and descending buttons; -1 (nothing selected) does nothing.
    void SetDirection(int position, bool descending);

    void Clear();
};

// Refills the available list with the grid's columns that are not sorted,
// in grid order, and drops every sorted entry (with its direction) whose
// column is no longer in the grid.
void CheckRemovedSortFields(TSortLists& lists, const QVector<TBuilderColumn>& grid);
