/*
 * Keeps the index of the current tip out of `count_` tips. It steps with wrap-around arithmetic,
 * or draws from a generator seeded once in the constructor.
 */
#include "client/tips/tipcycle.h"

TTipCycle::TTipCycle(int count, TTipsOptions options, int activeIndex, quint32 seed)
    : count_(count), options_(options), random_(seed) {
    if (count_ <= 0) return;
    if (options_.testFlag(TTipsOption::ofRandomFirstTip))
        current_ = Random();
    else
        current_ = activeIndex >= 0 && activeIndex < count_ ? activeIndex : 0;
}

void TTipCycle::Next() {
    if (count_ <= 0) return;
    // The step wraps at the end: with 5 tips, from 4 it goes to 0.
    current_ = options_.testFlag(TTipsOption::ofRandomEachTip) ? Random() : (current_ + 1) % count_;
}

void TTipCycle::Previous() {
    if (count_ <= 0) return;
    // Adding count_ keeps the left side non-negative: with 5 tips, from 0 it goes to (0 + 5 - 1) %
    // 5 = 4.
    current_ = options_.testFlag(TTipsOption::ofRandomEachTip) ? Random()
                                                               : (current_ + count_ - 1) % count_;
}

void TTipCycle::Restart(int count) {
    count_ = count;
    // Restart ignores both random flags and always begins at the first tip.
    current_ = count_ > 0 ? 0 : -1;
}

// Gives a value from 0 to count_ - 1. Every caller checks first that count_ is above zero.
int TTipCycle::Random() { return static_cast<int>(random_.bounded(count_)); }
