// Which tip the tips window shows: the first one (a random one, or the one at
// the active index, or the first when that index is outside the list) and
// the next or previous one, wrapping around at both ends, or a random one on
// every step. The random order comes from a seed, so it can be repeated.
//
//   TTipCycle cycle(tips.size(), options, activeIndex, seed);
//   cycle.Current();   // -1 without tips
//   cycle.Next();
#pragma once

#include <QRandomGenerator>

#include "client/tips/tipsoptions.h"

class TTipCycle {
public:
    TTipCycle(int count, TTipsOptions options, int activeIndex, quint32 seed);

    // -1 when there are no tips.
    int Current() const { return current_; }
    void Next();
    void Previous();
    // A new list of tips, shown from its first.
    void Restart(int count);

private:
    int Random();
    int count_;
    TTipsOptions options_;
    int current_ = -1;
    QRandomGenerator random_;
};
