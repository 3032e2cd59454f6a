// The time of the fastest of several runs of the same work, so that a
// benchmark's figure is what the work needs when nothing else gets in the way.
//
//   const double ms = BestMillis(5, [&] { window->Refresh(); });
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
