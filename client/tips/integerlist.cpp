/*
 * Wraps a QList<int>. Each method that alters the list first does so and then calls Changed, which
 * runs OnChange only when it is set. Indexes are passed straight to QList, so callers must keep
 * them in range.
 */
#include "client/tips/integerlist.h"

#include <algorithm>

int TIntegerList::Add(int value) {
    items_.append(value);
    Changed();
    // Gives the index of the new item: on a list of 3 items it returns 3.
    return Count() - 1;
}

void TIntegerList::Insert(int index, int value) {
    items_.insert(index, value);
    Changed();
}

void TIntegerList::Delete(int index) {
    items_.removeAt(index);
    Changed();
}

void TIntegerList::Exchange(int index1, int index2) {
    items_.swapItemsAt(index1, index2);
    Changed();
}

void TIntegerList::Move(int from, int to) {
    items_.move(from, to);
    Changed();
}

// Gives the first position holding the value.
int TIntegerList::IndexOf(int value) const { return static_cast<int>(items_.indexOf(value)); }

void TIntegerList::Clear() {
    items_.clear();
    Changed();
}

void TIntegerList::SetItem(int index, int value) {
    items_[index] = value;
    Changed();
}

void TIntegerList::AddList(const TIntegerList& other) {
    items_.append(other.items_);
    Changed();
}

void TIntegerList::Sort(const std::function<int(int, int)>& compare) {
    std::stable_sort(items_.begin(), items_.end(),
                     [&compare](int a, int b) { return compare(a, b) < 0; });
    Changed();
}

void TIntegerList::Assign(const TIntegerList& other) {
    items_ = other.items_;
    Changed();
}

void TIntegerList::Changed() {
    // Reads and setters such as Item and Count never call this, so only real changes reach
    // OnChange.
    if (OnChange) OnChange();
}
