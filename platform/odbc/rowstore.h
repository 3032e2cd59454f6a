// TRowStore: the rows of a data set, each stored flat as one record of
// tagged cells in large shared blocks of memory (no object per cell). A cell
// becomes a TCell on reading; QString and QVariant are made only when asked.
//
//   TRowStore rows;
//   rows.Append(n, [&](int c) { return cursor.Cell(c); });
//   QVariant v = odbccell::ToVariant(rows.Cell(0, 2), kind);
#pragma once

#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

#include "platform/odbc/cell.h"

class TRowStore {
public:
    TRowStore();
    ~TRowStore();
    TRowStore(const TRowStore&) = delete;
    TRowStore& operator=(const TRowStore&) = delete;
    // Moving hands the blocks over: rows read on one thread can be given to
    // a data set on another.
    // The store moved from is left empty.
    TRowStore(TRowStore&& other) noexcept;
    TRowStore& operator=(TRowStore&& other) noexcept;

    void Clear();
    int Count() const { return static_cast<int>(rows_.size()); }
    int ColumnCount() const { return columns_; }
    void SetColumnCount(int n) { columns_ = n; }

    // Adds a row of ColumnCount() cells given one by one.
    void Append(const std::function<TCell(int)>& cellAt);
    // Adds a row of the ColumnCount() cells at `cells`.
    void Append(const TCell* cells);
    // Room for this many rows in all, so that a read of a known size does
    // not grow the row list step by step.
    void Reserve(int rows) { rows_.reserve(size_t(rows)); }
    void Append(const QVector<QVariant>& values);
    // Puts new values in place of a row (its old record stays unused).
    void Replace(int row, const QVector<QVariant>& values);
    void Erase(int row);

    TCell Cell(int row, int column) const;
    // Bytes held for the rows (blocks and the row index).
    size_t MemoryBytes() const;

private:
    const char* Store(const std::function<TCell(int)>& cellAt);
    const char* Store(const TCell* cells);
    char* Take(size_t bytes);

    int columns_ = 0;
    std::vector<const char*> rows_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t blockBytes_ = 0;  // total allocated
    char* free_ = nullptr;
    size_t freeLeft_ = 0;
};
