/*
 * Cuts cube records into a two-axis table. For each record, SliceCube packs the member codes of
 * the shown row and column fields into one key per axis. TAxis gives each distinct key an index in
 * first-seen order and adds the record's count to that key's total. The same count goes into a
 * hash keyed by the pair (row index, column index). Each axis is then sorted and its keys become
 * member texts. The cell pairs are remapped from first-seen indexes to shown positions and packed
 * into TSliceCells, which keeps only the cells that occurred, in a compressed per-row layout.
 */
#include "platform/cube/cubeslice.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>

namespace {

// Member codes of one axis; u32string brings its own hash.
using TKey = std::u32string;

// The distinct member tuples of one axis, their totals and their order.
struct TAxis {
    // Indexes of the shown fields, in their order. Each index selects both a field and the data
    // dimension with that index.
    QList<int> dims;
    std::vector<TKey> keys;
    // Maps a key to its index in `keys` and `totals`; the two vectors stay parallel.
    std::unordered_map<TKey, int> indexOf;
    std::vector<qint64> totals;

    // try_emplace inserts only an absent key, giving it the next index. A key that repeats just
    // adds to its total, and the index comes back either way.
    int Add(const TKey& key, qint64 measure) {
        auto [it, added] = indexOf.try_emplace(key, int(keys.size()));
        if (added) {
            keys.push_back(key);
            totals.push_back(0);
        }
        totals[size_t(it->second)] += measure;
        return it->second;
    }

    // The order shown: level by level, ranked levels by the total of the
    // tuple's prefix, the others (and ties) by member order.
    std::vector<int> Order(const QList<TCubeField>& fields) const {
        // Example: keys (1,5)=3, (1,6)=4 and (2,5)=10, with level 0 ranked descending, give
        // level-0 prefix totals {1:7, 2:10}. Code 2 therefore sorts before code 1.
        const int depth = int(dims.size());
        // There is one map per level. Only the ranked levels are filled, and only those are read
        // in the comparator.
        std::vector<std::unordered_map<TKey, qint64>> prefixTotals{size_t(depth)};
        for (int level = 0; level < depth; ++level) {
            if (fields[dims[level]].RankType != kRankDescending &&
                fields[dims[level]].RankType != kRankAscending)
                continue;
            for (size_t i = 0; i < keys.size(); ++i)
                prefixTotals[size_t(level)][keys[i].substr(0, size_t(level) + 1)] += totals[i];
        }
        std::vector<int> order(keys.size());
        std::iota(order.begin(), order.end(), 0);
        // The first level where two keys differ decides. Because all earlier levels are equal
        // there, comparing prefix totals ranks a member within its parent. Ties, and unranked
        // levels, fall back to the member code, which is the index into the dimension's members.
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const TKey& ka = keys[size_t(a)];
            const TKey& kb = keys[size_t(b)];
            for (int level = 0; level < depth; ++level) {
                if (ka[size_t(level)] == kb[size_t(level)]) continue;
                const int rank = fields[dims[level]].RankType;
                if (rank == kRankDescending || rank == kRankAscending) {
                    const auto& sums = prefixTotals[size_t(level)];
                    // at() always finds the prefix, because every key's prefixes were summed
                    // above.
                    const qint64 ta = sums.at(ka.substr(0, size_t(level) + 1));
                    const qint64 tb = sums.at(kb.substr(0, size_t(level) + 1));
                    if (ta != tb) return rank == kRankDescending ? ta > tb : ta < tb;
                }
                return ka[size_t(level)] < kb[size_t(level)];
            }
            // Keys are distinct, so only an element compared with itself gets here; returning
            // false keeps the ordering strict.
            return false;
        });
        return order;
    }
};

// Each code in a key is used as an index into its dimension's member list. Headers come out in the
// given shown order.
QList<QStringList> Headers(const TCubeData& data, const TAxis& axis,
                           const std::vector<int>& order) {
    QList<QStringList> headers;
    headers.reserve(qsizetype(order.size()));
    for (int i : order) {
        QStringList members;
        const TKey& key = axis.keys[size_t(i)];
        for (int level = 0; level < axis.dims.size(); ++level)
            members.append(data.dims[axis.dims[level]].members[int(key[size_t(level)])]);
        headers.append(members);
    }
    return headers;
}

}  // namespace

// Cells must have row < rowCount. After sorting, cells with the same row and column are adjacent,
// so their values are added into one entry.
TSliceCells::TSliceCells(qsizetype rowCount, std::vector<TSliceCell> cells) {
    std::sort(cells.begin(), cells.end(), [](const TSliceCell& a, const TSliceCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    rowStarts_.assign(size_t(rowCount) + 1, 0);
    columns_.reserve(cells.size());
    values_.reserve(cells.size());
    // Points into `cells`, which is not changed during the loop.
    const TSliceCell* last = nullptr;
    for (const TSliceCell& c : cells) {
        if (last && last->row == c.row && last->column == c.column) {
            values_.back() += c.value;
            continue;
        }
        columns_.push_back(c.column);
        values_.push_back(c.value);
        // A row with no cells keeps 0 here. The pass below fills it: for rowCount 3 with two cells
        // in row 0 and one in row 2, the loop leaves {0,2,0,3} and the pass makes it {0,2,2,3}, so
        // row 1 is empty.
        rowStarts_[c.row + 1] = columns_.size();  // the end of the row so far
        last = &c;
    }
    // Rows without cells end where the row before them ends.
    for (size_t r = 1; r < rowStarts_.size(); ++r)
        rowStarts_[r] = std::max(rowStarts_[r], rowStarts_[r - 1]);
}

qint64 TSliceCells::At(qsizetype row, qsizetype column) const {
    // Covers negative rows, rows past the end, and a default-constructed object, whose rowStarts_
    // is empty; all read as 0.
    if (row < 0 || size_t(row) + 1 >= rowStarts_.size()) return 0;
    const auto begin = columns_.begin() + qsizetype(rowStarts_[size_t(row)]);
    const auto end = columns_.begin() + qsizetype(rowStarts_[size_t(row) + 1]);
    // Columns are ascending within a row, so a binary search finds the cell. A column with no cell
    // reads 0.
    const auto at = std::lower_bound(begin, end, quint32(column));
    return at != end && *at == quint32(column) ? values_[size_t(at - columns_.begin())] : 0;
}

// stable_sort keeps fields with equal Position in index order.
QList<int> AxisFields(const QList<TCubeField>& fields, int axis) {
    QList<int> onAxis;
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].Orientation == axis) onAxis.append(i);
    std::stable_sort(onAxis.begin(), onAxis.end(),
                     [&](int a, int b) { return fields[a].Position < fields[b].Position; });
    return onAxis;
}

// The first collapsed field is itself shown; its totals then include all the fields after it.
QList<int> ShownAxisFields(const QList<TCubeField>& fields, int axis) {
    QList<int> shown;
    for (int i : AxisFields(fields, axis)) {
        shown.append(i);
        if (fields[i].Collapsed) break;
    }
    return shown;
}

TCubeSlice SliceCube(const TCubeData& data, const QList<TCubeField>& fields) {
    TAxis rows, columns;
    rows.dims = ShownAxisFields(fields, kRowAxis);
    columns.dims = ShownAxisFields(fields, kColumnAxis);
    const int dimCount = int(data.dims.size());

    std::unordered_map<quint64, qint64> cells;
    // The keys are sized once and overwritten for each record. An axis without shown fields has an
    // empty key, so all its records fall into one entry.
    TKey rowKey(size_t(rows.dims.size()), 0), columnKey(size_t(columns.dims.size()), 0);
    for (qsizetype r = 0; r < data.RowCount(); ++r) {
        // Codes are stored record by record, dimCount codes per record.
        const quint32* codes = data.codes.data() + size_t(r * dimCount);
        for (int level = 0; level < rows.dims.size(); ++level)
            rowKey[size_t(level)] = char32_t(codes[rows.dims[level]]);
        for (int level = 0; level < columns.dims.size(); ++level)
            columnKey[size_t(level)] = char32_t(codes[columns.dims[level]]);
        const qint64 measure = data.counts[size_t(r)];
        const int row = rows.Add(rowKey, measure);
        const int column = columns.Add(columnKey, measure);
        // The row index goes in the high 32 bits and the column index in the low 32 bits.
        cells[(quint64(row) << 32) | quint32(column)] += measure;
    }
    // An axis without fields has its total even in a cube without records.
    if (rows.dims.isEmpty() && rows.keys.empty()) rows.Add({}, 0);
    if (columns.dims.isEmpty() && columns.keys.empty()) columns.Add({}, 0);

    const std::vector<int> rowOrder = rows.Order(fields);
    const std::vector<int> columnOrder = columns.Order(fields);
    TCubeSlice s;
    s.rows = Headers(data, rows, rowOrder);
    s.columns = Headers(data, columns, columnOrder);
    // Inverse permutations: place[first-seen index] is the shown position.
    std::vector<int> columnPlace(columnOrder.size());
    for (size_t c = 0; c < columnOrder.size(); ++c) columnPlace[size_t(columnOrder[c])] = int(c);
    std::vector<int> rowPlace(rowOrder.size());
    for (size_t r = 0; r < rowOrder.size(); ++r) rowPlace[size_t(rowOrder[r])] = int(r);
    std::vector<TSliceCell> placed;
    placed.reserve(cells.size());
    for (const auto& [at, measure] : cells)
        placed.push_back({quint32(rowPlace[size_t(at >> 32)]),
                          quint32(columnPlace[size_t(at & 0xffffffffu)]), measure});
    // Swapping with an empty map frees the hash's memory before TSliceCells takes its own copy of
    // the cells.
    std::unordered_map<quint64, qint64>().swap(cells);
    s.cells = TSliceCells(qsizetype(rowOrder.size()), std::move(placed));
    for (int i : rowOrder) s.rowTotals.push_back(rows.totals[size_t(i)]);
    for (int i : columnOrder) s.columnTotals.push_back(columns.totals[size_t(i)]);
    // Taken from the data itself rather than summed from the row totals.
    s.total = data.Total();
    return s;
}
