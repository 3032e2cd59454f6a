// What the two passes tell the agent's window while they run: the step in
// the status bar, log lines, and the counters they advance.
#pragma once

#include <QString>

namespace quenmail {

class TPassReport {
public:
    virtual ~TPassReport() = default;
    virtual void ShowStatus(const QString& text) = 0;
    // A system-log line (also shown in the statistics window).
    virtual void Log(const QString& text) = 0;
    virtual void CountReadError() = 0;
    virtual void CountWriteError() = 0;
    virtual void CountCallOpened() = 0;
    virtual void CountEmailSent() = 0;
    virtual void CountPagerSent() = 0;
};

}  // namespace quenmail
