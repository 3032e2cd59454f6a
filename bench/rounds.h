// The rounds of a benchmark and how their figures are printed: every figure
// is timed in at least kRounds rounds and printed as its median with the
// least and the most, beside its goal.
//
//   TRounds ours, bare;
//   for (int r = 0; r < kRounds; ++r) {
//       ours.Add(SecondsOf([&] { Import(); }));
//       bare.Add(SecondsOf([&] { SqliteImport(); }));
//   }
//   PrintRatio("Sqlite import", ours, bare, 3.0);
//   // Sqlite import: 1.20 s (min 1.10, max 1.40) beside 0.50 s (min 0.45, max 0.61):
//   //   2.40x median (min 2.10, max 2.90), goal <= 3x: met
#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

constexpr int kRounds = 5;

struct TFigures {
    double min = 0, median = 0, max = 0;
};

// The figures of one measure over the rounds.
class TRounds {
public:
    void Add(double value) { values_.push_back(value); }
    bool Empty() const { return values_.empty(); }
    const std::vector<double>& Values() const { return values_; }
    TFigures Figures() const {
        std::vector<double> v = values_;
        if (v.empty()) return {};
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
        return {v.front(), median, v.back()};
    }
    double Median() const { return Figures().median; }
    // "min A / median B / max C", each printed with the given format.
    std::string Text(const char* format) const {
        const TFigures f = Figures();
        const std::string line =
            std::string("min ") + format + " / median " + format + " / max " + format;
        char out[160];
        std::snprintf(out, sizeof out, line.c_str(), f.min, f.median, f.max);
        return out;
    }
    // The ratio of each round's value to the same round's value of `other`.
    TRounds Over(const TRounds& other) const {
        TRounds r;
        for (size_t i = 0; i < values_.size() && i < other.values_.size(); ++i)
            r.Add(other.values_[i] > 0 ? values_[i] / other.values_[i] : 0);
        return r;
    }

private:
    std::vector<double> values_;
};

// A piece of work timed in milliseconds in each of `rounds` rounds.
inline TRounds MillisRounds(const std::function<void()>& work, int rounds = kRounds) {
    TRounds r;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        r.Add(t.nsecsElapsed() / 1e6);
    }
    return r;
}

// "1.20 s (min 1.10, max 1.40)" with the unit given.
inline void PrintFigures(const TRounds& rounds, const char* unit) {
    const TFigures f = rounds.Figures();
    std::printf("%.3g %s (min %.3g, max %.3g)", f.median, unit, f.min, f.max);
}

// How a ratio is held to its goal: at most (a time beside a reference) or at
// least (a rate, or a share of the reference's speed).
enum class TGoal { AtMost, AtLeast };

// One line: the measure and its reference over the rounds, their ratio per
// round (median, min, max) and the goal beside it, with whether the median
// meets it (a goal of 0: the ratio is shown for information).
inline void PrintRatio(const char* what, const TRounds& ours, const TRounds& reference, double goal,
                       const char* unit = "s", TGoal kind = TGoal::AtMost) {
    const TFigures q = ours.Over(reference).Figures();
    std::printf("%s: ", what);
    PrintFigures(ours, unit);
    std::printf(" beside ");
    PrintFigures(reference, unit);
    std::printf(": %.2fx median (min %.2f, max %.2f) over %zu rounds", q.median, q.min, q.max,
                ours.Values().size());
    if (goal > 0) {
        const bool met = kind == TGoal::AtMost ? q.median <= goal : q.median >= goal;
        std::printf(", goal %s %gx: %s", kind == TGoal::AtMost ? "<=" : ">=", goal,
                    met ? "met" : "NOT met");
    }
    std::printf("\n");
    std::fflush(stdout);
}
