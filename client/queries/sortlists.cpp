/*
 * Keeps the builder's sort lists: two pick lists whose items and selection flags change together,
 * and a directions list kept parallel to the sorted list. Include and Exclude move the selected
 * entries with MoveSelected and then reselect near the first moved position with SetItem. Include
 * adds "Ascending" for each arrival, while Exclude drops the directions at the selected positions
 * first. CheckRemovedSortFields rebuilds the available list from the grid and prunes sorted
 * entries whose column left it.
 */
#include "client/queries/sortlists.h"

#include <algorithm>

#include "client/queries/buildersql.h"

const QString kAscending = QStringLiteral("Ascending");
const QString kDescending = QStringLiteral("Descending");

void TPickList::Append(const QString& item) {
    items << item;
    selected << false;
}

void TPickList::RemoveAt(int i) {
    // Items and flags are removed together so the two lists stay the same length.
    items.removeAt(i);
    selected.removeAt(i);
}

void TPickList::Clear() {
    items.clear();
    selected.clear();
}

void TPickList::Select(int i, bool on) {
    if (i >= 0 && i < selected.size()) selected[i] = on;
}

void MoveSelected(TPickList& source, TPickList& target) {
    for (int i = source.Count() - 1; i >= 0; --i) {
        if (!source.IsSelected(i)) continue;
        target.Append(source.items[i]);
        source.RemoveAt(i);
    }
}

int GetFirstSelection(const TPickList& list) {
    for (int i = 0; i < list.Count(); ++i)
        if (list.IsSelected(i)) return i;
    return -1;
}

void SetItem(TPickList& list, int position) {
    list.selected.fill(false);
    if (list.Count() == 0) return;
    if (position < 0) position = 0;
    if (position >= list.Count()) position = list.Count() - 1;
    list.selected[position] = true;
}

void TSortLists::Include() {
    const int first = GetFirstSelection(available);
    const int before = sorted.Count();
    MoveSelected(available, sorted);
    // Directions are added only from `before` onward, one per entry that just arrived, keeping
    // directions parallel to sorted.
    for (int i = before; i < sorted.Count(); ++i) directions << kAscending;
    // The first moved position now holds the entry that followed it: with available [a, b, c] and
    // b selected, the list becomes [a, c] and c is selected.
    SetItem(available, first);
}

void TSortLists::IncludeAll() {
    for (const QString& item : std::as_const(available.items)) {
        sorted.Append(item);
        directions << kAscending;
    }
    available.Clear();
    SetItem(available, 0);
}

void TSortLists::Exclude() {
    const int first = GetFirstSelection(sorted);
    // Directions are removed before MoveSelected because the selection flags are read from sorted,
    // and from the end so earlier indices stay valid.
    for (int i = sorted.Count() - 1; i >= 0; --i)
        if (sorted.IsSelected(i) && i < directions.size()) directions.removeAt(i);
    MoveSelected(sorted, available);
    SetItem(sorted, first);
}

void TSortLists::ExcludeAll() {
    for (const QString& item : std::as_const(sorted.items)) available.Append(item);
    sorted.Clear();
    directions.clear();
    SetItem(sorted, 0);
}

void TSortLists::ToggleDirection(int position) {
    if (position < 0 || position >= directions.size()) return;
    directions[position] = directions[position] == kAscending ? kDescending : kAscending;
}

void TSortLists::SetDirection(int position, bool descending) {
    if (position < 0 || position >= directions.size()) return;
    directions[position] = descending ? kDescending : kAscending;
}

void TSortLists::Clear() {
    available.Clear();
    sorted.Clear();
    directions.clear();
}

void CheckRemovedSortFields(TSortLists& lists, const QVector<TBuilderColumn>& grid) {
    lists.available.Clear();
    for (const TBuilderColumn& column : grid) {
        const QString alias = column.alias.trimmed();
        // The available list is built from trimmed aliases, in grid order; empty aliases and ones
        // already sorted are skipped.
        if (!alias.isEmpty() && !lists.sorted.items.contains(alias)) lists.available.Append(alias);
    }
    // Walking backwards keeps unvisited indices in place as entries are removed; each removal
    // takes the direction at the same index.
    for (int i = lists.sorted.Count() - 1; i >= 0; --i) {
        const bool inGrid = std::any_of(grid.begin(), grid.end(), [&](const TBuilderColumn& c) {
            return c.alias == lists.sorted.items[i];
        });
        if (inGrid) continue;
        lists.sorted.RemoveAt(i);
        if (i < lists.directions.size()) lists.directions.removeAt(i);
    }
}
