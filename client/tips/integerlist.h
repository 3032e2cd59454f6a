// TIntegerList: a growable list of whole numbers that says when it changed.
// OnChange runs after every change.
#pragma once

#include <QList>
#include <functional>

class TIntegerList {
public:
    std::function<void()> OnChange;

    int Add(int value);
    void Insert(int index, int value);
    void Delete(int index);
    void Exchange(int index1, int index2);
    void Move(int from, int to);
    // -1 when the value is not in the list.
    int IndexOf(int value) const;
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    int Item(int index) const { return items_.at(index); }
    void SetItem(int index, int value);
    // Appends the items of `other`.
    void AddList(const TIntegerList& other);
    // Orders the items: `compare` returns < 0, 0 or > 0 as for two items.
    void Sort(const std::function<int(int, int)>& compare);
    // Takes the items of `other`; OnChange stays this list's own.
    void Assign(const TIntegerList& other);

private:
    void Changed();
    QList<int> items_;
};
