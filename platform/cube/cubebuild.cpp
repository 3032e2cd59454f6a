/*
 * Reads a record source once and turns it into dictionary-encoded cube data. Each value becomes a
 * member text, each distinct text per column gets a code in first-seen order, and a hash table of
 * code tuples merges records with the same codes into one row whose measure is summed. After
 * reading, each dimension's members are sorted and every stored code is renumbered to its member's
 * place, so a code indexes the sorted member list directly.
 */
#include "platform/cube/cubebuild.h"

#include <QDateTime>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/odbc/cell.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/reader.h"

namespace {

// Lookups by string_view without making a string for every value read.
struct TViewHash {
    using is_transparent = void;
    // Together with is_transparent and std::equal_to<>, this lets the code map be searched with a
    // string_view read from the driver, with no std::string made for each value.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using TCodeMap = std::unordered_map<std::string, quint32, TViewHash, std::equal_to<>>;

// A decimal's text without trailing zeros after the point: "2024.0" and
// "2024" are one member.
std::string_view TrimDecimal(std::string_view s) {
    // Only text with a point is trimmed, so "100" keeps its zeros while "2024.50" becomes "2024.5"
    // and "2024.0" becomes "2024".
    if (s.find('.') == std::string_view::npos) return s;
    while (!s.empty() && s.back() == '0') s.remove_suffix(1);
    if (!s.empty() && s.back() == '.') s.remove_suffix(1);
    return s;
}

// The member text of one value; `scratch` holds it when it is not the
// driver's own text.
std::string_view MemberText(const TCell& c, std::string& scratch) {
    switch (c.tag) {
        case TCell::Null:
            // An empty view, so a null and an empty text end up as the same member.
            return {};
        case TCell::Text:
            return {c.text, size_t(c.len)};
        case TCell::Decimal:
            return TrimDecimal({c.text, size_t(c.len)});
        case TCell::Int:
            // The returned view points into `scratch` and holds only until the next call;
            // BuildCubeData copies it before reading the next cell.
            scratch = std::to_string(c.i);
            return scratch;
        default:
            scratch = odbccell::ToString(c).toStdString();
            if (c.tag == TCell::Double) return TrimDecimal(scratch);
            return scratch;
    }
}

// The encoded rows by their codes: an open-addressing table of row
// indexes, the codes themselves kept in the cube's data.
class TRowTable {
public:
    // Keeps a reference to the codes vector: a row's codes must be appended there before the next
    // FindOrAdd, since probing and Grow read them back by row index.
    TRowTable(const std::vector<quint32>& codes, int width) : codes_(codes), width_(width) {
        slots_.assign(1024, kEmpty);
    }

    // The row holding `tuple`, or kEmpty after adding `next` as its row.
    quint32 FindOrAdd(const quint32* tuple, quint32 next) {
        // The table never gets more than half full: with 1024 slots, adding the 513th row doubles
        // it to 2048 first, keeping probe chains short.
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        // The slot count is always a power of two, so masking replaces a modulo.
        size_t at = Hash(tuple) & (slots_.size() - 1);
        while (slots_[at] != kEmpty) {
            if (std::memcmp(codes_.data() + size_t(slots_[at]) * size_t(width_), tuple,
                            size_t(width_) * sizeof(quint32)) == 0)
                return slots_[at];
            at = (at + 1) & (slots_.size() - 1);
        }
        // A new row is stored as the index the caller passes, which must equal the number of rows
        // so far.
        slots_[at] = next;
        ++count_;
        return kEmpty;
    }

    static constexpr quint32 kEmpty = 0xffffffffu;

private:
    size_t Hash(const quint32* tuple) const {
        quint64 h = 0x9e3779b97f4a7c15ull;
        // Each code is mixed in turn, and the final shift folds high bits down so the masked low
        // bits depend on every code.
        for (int i = 0; i < width_; ++i) h = (h ^ tuple[i]) * 0xff51afd7ed558ccdull;
        return size_t(h ^ (h >> 29));
    }

    void Grow() {
        std::vector<quint32> old;
        old.swap(slots_);
        slots_.assign(old.size() * 2, kEmpty);
        for (quint32 row : old) {
            if (row == kEmpty) continue;
            // Rows are rehashed from their stored codes, since slots hold only row indexes.
            size_t at = Hash(codes_.data() + size_t(row) * size_t(width_)) & (slots_.size() - 1);
            while (slots_[at] != kEmpty) at = (at + 1) & (slots_.size() - 1);
            slots_[at] = row;
        }
    }

    const std::vector<quint32>& codes_;
    int width_;
    std::vector<quint32> slots_;
    size_t count_ = 0;
};

bool NumericKind(odbcvalue::Kind k) {
    return k == odbcvalue::Kind::Integer || k == odbcvalue::Kind::Float;
}

// The members of a dimension in their natural order; `order[i]` is the
// place of the member coded i.
QStringList SortMembers(const std::vector<std::string>& texts, bool numeric,
                        std::vector<quint32>* order) {
    // byCode starts as 0, 1, 2, … and is sorted into member order; numeric texts are parsed once
    // up front rather than in every comparison.
    std::vector<quint32> byCode(texts.size());
    std::iota(byCode.begin(), byCode.end(), 0u);
    std::vector<double> numbers;
    if (numeric) {
        numbers.reserve(texts.size());
        for (const std::string& t : texts)
            numbers.push_back(QByteArray::fromStdString(t).toDouble());
    }
    std::sort(byCode.begin(), byCode.end(), [&](quint32 a, quint32 b) {
        const bool emptyA = texts[a].empty(), emptyB = texts[b].empty();
        // The empty member sorts first; numeric members then compare as numbers, with text as the
        // tie-break, so "9" comes before "10".
        if (emptyA != emptyB) return emptyA;
        if (numeric && numbers[a] != numbers[b]) return numbers[a] < numbers[b];
        return texts[a] < texts[b];
    });
    QStringList members;
    members.reserve(qsizetype(texts.size()));
    order->assign(texts.size(), 0);
    // order is the inverse permutation: for texts {"10", "9", ""} numeric, byCode becomes [2, 1,
    // 0], members ["", "9", "10"], and order[0] = 2, order[1] = 1, order[2] = 0.
    for (size_t place = 0; place < byCode.size(); ++place) {
        (*order)[byCode[place]] = quint32(place);
        members.append(QString::fromStdString(texts[byCode[place]]));
    }
    return members;
}

}  // namespace

qint64 TCubeData::Total() const { return std::accumulate(counts.begin(), counts.end(), qint64(0)); }

TCubeData BuildCubeData(THdbc& db, const QString& recordSource) {
    TOEReader reader(db);
    reader.SetSQL(recordSource);
    reader.Open();
    // Column 0 is the measure, so the dimensions are the remaining columns; with only a measure
    // column every record lands in the single row of an empty code tuple.
    const int dimCount = std::max(0, reader.ColumnCount() - 1);

    TCubeData data;
    data.recordSource = recordSource;
    std::vector<TCodeMap> codeMaps{size_t(dimCount)};
    std::vector<std::vector<std::string>> texts{size_t(dimCount)};
    for (int d = 0; d < dimCount; ++d) {
        const TColumnInfo& info = reader.ColumnInfo(d + 1);
        data.dims.append({info.name, NumericKind(info.kind), {}});
    }

    // Records with the same codes are one encoded row.
    TRowTable rowOf(data.codes, dimCount);
    std::vector<quint32> tuple{std::vector<quint32>(size_t(dimCount))};
    std::string scratch;
    while (reader.Next()) {
        // A record counts one unless its measure column is null, so a null-measure record still
        // adds its members but contributes 0.
        const qint64 measure = reader.Cell(0).tag == TCell::Null ? 0 : 1;
        for (int d = 0; d < dimCount; ++d) {
            const std::string_view text = MemberText(reader.Cell(d + 1), scratch);
            TCodeMap& codes = codeMaps[size_t(d)];
            auto it = codes.find(text);
            if (it == codes.end()) {
                // A text never seen in this column gets the next code, equal to the count of texts
                // recorded so far; texts keeps the same order so texts[code] is its member.
                it = codes.emplace(std::string(text), quint32(texts[size_t(d)].size())).first;
                texts[size_t(d)].emplace_back(text);
            }
            tuple[size_t(d)] = it->second;
        }
        // The next row index is the current row count, matching what FindOrAdd stores for a new
        // tuple.
        const quint32 row = rowOf.FindOrAdd(tuple.data(), quint32(data.counts.size()));
        if (row == TRowTable::kEmpty) {
            data.codes.insert(data.codes.end(), tuple.begin(), tuple.end());
            data.counts.push_back(measure);
        } else {
            data.counts[row] += measure;
        }
    }
    reader.Close();

    // Codes in the members' natural order.
    for (int d = 0; d < dimCount; ++d) {
        std::vector<quint32> order;
        data.dims[d].members = SortMembers(texts[size_t(d)], data.dims[d].numeric, &order);
        // Codes are stored row by row, so dimension d's codes sit at d, d + dimCount, d +
        // 2·dimCount, and so on.
        for (size_t i = size_t(d); i < data.codes.size(); i += size_t(dimCount))
            data.codes[i] = order[data.codes[i]];
    }
    data.builtAt = QDateTime::currentDateTimeUtc();
    return data;
}
