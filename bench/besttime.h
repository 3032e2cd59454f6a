// The best of several runs of a piece of work, in milliseconds: the figure
// the benchmarks print, least disturbed by whatever else the machine does.
// Work too long to repeat is timed once, in seconds.
//
//   const double open = BestMillis(5, [&] { OpenTheWindow(); });
//   const double load = SecondsOf([&] { LoadAllCalls(); });
#pragma once

#include <QElapsedTimer>
#include <QtGlobal>
#include <functional>

inline double BestMillis(int repeats, const std::function<void()>& work) {
    double best = 1e18;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer t;
        t.start();
        work();
        best = qMin(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

inline double SecondsOf(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e9;
}
