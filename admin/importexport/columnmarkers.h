// The column markers of the fixed-width format: up to 100 positions (a
// marker at p ends a field after character p), kept in 100 slots where a
// free slot holds 65535. Deleting frees a slot inside the used count until
// the list is compacted.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class TColumnMarkers {
public:
    static constexpr int kSlots = 100;
    static constexpr int kFree = 65535;

    TColumnMarkers() { Clear(); }
    void Clear();
    int Used() const { return used_; }           // slots in use, free ones included
    int Slot(int i) const { return slots_[i]; }  // position, or kFree
    int Count() const;                           // markers really placed

    int Find(int position) const;                    // slot, or -1
    int FindOther(int position, int notSlot) const;  // another slot there, or -1
    // The slot the marker took, or -1 (already there, or all 100 taken).
    int Add(int position);
    void Delete(int position);
    void Move(int slot, int position) { slots_[slot] = position; }
    void Compact();                // drops free slots
    void Sort();                   // ascending, after Compact
    QList<int> Positions() const;  // placed markers in slot order

private:
    std::array<int, kSlots> slots_{};
    int used_ = 0;
};

struct TColumnSpan {
    int start = 0;  // first character, from 0
    int width = 0;  // characters
};

// The mapping page's columns for the fixed format: compacts and sorts the
// markers, then gives (markers + 1) spans: each from the previous marker to
// the next; the last to the end of the longest line plus 50 characters.
QList<TColumnSpan> UpdateColWidthsFromBreaks(TColumnMarkers& markers, const QStringList& lines);

// The guessed layout of a new file from its preview lines. A fixed-width
// column starts where every line is blank just before it and some line has
// a character there after at least two blanks; a single blank between two
// characters belongs to the value. Delimited when the longest line holds at
// least as many commas or semicolons as columns were found, by the more
// frequent of the two.
struct TFileTypeGuess {
    int format = 0;      // 0 delimited, 1 fixed width
    QChar separator;     // delimited: ',' or ';'
    QList<int> markers;  // fixed: the marker positions
};
TFileTypeGuess GuessFileType(const QStringList& lines);
