#include "admin/importexport/columnmarkers.h"

#include <algorithm>

void TColumnMarkers::Clear() {
    slots_.fill(kFree);
    used_ = 0;
}

int TColumnMarkers::Count() const {
    return int(
        std::count_if(slots_.begin(), slots_.begin() + used_, [](int p) { return p != kFree; }));
}

int TColumnMarkers::Find(int position) const {
    for (int i = 0; i < used_; ++i)
        if (slots_[i] == position) return i;
    return -1;
}

int TColumnMarkers::FindOther(int position, int notSlot) const {
    for (int i = 0; i < used_; ++i)
        if (i != notSlot && slots_[i] == position) return i;
    return -1;
}

int TColumnMarkers::Add(int position) {
    if (position < 0 || position >= kFree || Find(position) >= 0) return -1;
    if (used_ == kSlots) {
        if (Count() == kSlots) return -1;
        Compact();
    }
    slots_[used_] = position;
    return used_++;
}

void TColumnMarkers::Delete(int position) {
    const int slot = Find(position);
    if (slot >= 0) slots_[slot] = kFree;
}

void TColumnMarkers::Compact() {
    auto end = std::remove(slots_.begin(), slots_.begin() + used_, kFree);
    used_ = int(end - slots_.begin());
    std::fill(end, slots_.end(), kFree);
}

void TColumnMarkers::Sort() {
    Compact();
    std::sort(slots_.begin(), slots_.begin() + used_);
}

QList<int> TColumnMarkers::Positions() const {
    QList<int> out;
    for (int i = 0; i < used_; ++i)
        if (slots_[i] != kFree) out.append(slots_[i]);
    return out;
}

static qsizetype LongestLine(const QStringList& lines, qsizetype* index = nullptr) {
    qsizetype best = 0, at = 0;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].size() > best) {
            best = lines[i].size();
            at = i;
        }
    if (index) *index = at;
    return best;
}

QList<TColumnSpan> UpdateColWidthsFromBreaks(TColumnMarkers& markers, const QStringList& lines) {
    markers.Sort();
    QList<TColumnSpan> spans;
    int previous = 0;
    for (int p : markers.Positions()) {
        spans.append({previous, p - previous});
        previous = p;
    }
    const int end = int(LongestLine(lines)) + 50;
    spans.append({previous, std::max(0, end - previous)});
    return spans;
}

static bool IsWordChar(QChar c) {
    const char16_t u = c.unicode();
    return u == u'"' || u == u'\'' || u == u',' || (u >= u'0' && u <= u'9') ||
           (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

TFileTypeGuess GuessFileType(const QStringList& lines) {
    TFileTypeGuess guess;
    qsizetype index = 0;
    const qsizetype length = LongestLine(lines, &index);
    if (lines.isEmpty()) {
        guess.separator = u',';
        return guess;
    }
    const QString& longest = lines[index];
    auto at = [&](qsizetype p) { return longest.at(p - 1); };  // p from 1
    for (qsizetype p = 1; p <= length; ++p) {
        const QChar c = at(p);
        if (IsWordChar(c)) continue;
        const bool previousDigit = p >= 2 && at(p - 1) >= u'0' && at(p - 1) <= u'9';
        if (p < length && !IsWordChar(at(p + 1)) && p >= 2 && !previousDigit) continue;
        bool everywhere = true;
        for (const QString& line : lines)
            if (line.size() >= p && line.at(p - 1) != c) {
                everywhere = false;
                break;
            }
        if (!everywhere) continue;
        const int position = int(previousDigit ? p - 1 : p);
        if (!guess.markers.contains(position) && guess.markers.size() < TColumnMarkers::kSlots)
            guess.markers.append(position);
    }
    const auto commas = longest.count(u',');
    const auto semicolons = longest.count(u';');
    if (guess.markers.size() <= commas) {
        guess.separator = u',';
        guess.markers.clear();
    } else if (guess.markers.size() <= semicolons) {
        guess.separator = u';';
        guess.markers.clear();
    } else {
        guess.format = 1;
    }
    return guess;
}
