// The best of several runs of a piece of work, in milliseconds: the figure
// the benchmarks print, least disturbed by whatever else the machine does.
//
//   const double open = BestMillis(5, [&] { OpenTheWindow(); });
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
