// What the escalation tick tells the agent's window: log lines and the
// counters it advances.
#pragma once

#include <QString>

namespace qxescal {

class TEscalationReport {
public:
    virtual ~TEscalationReport() = default;
    // A system-log line (also shown in the statistics window).
    virtual void Log(const QString& text) = 0;
    virtual void CountConditionChecked() = 0;
    virtual void CountOutMail(int n) = 0;
    virtual void CountCallsClosed(int n) = 0;
    virtual void CountPriorityChanges(int n) = 0;
    virtual void CountDataChanges(int n) = 0;
    virtual void CountError() = 0;
};

}  // namespace qxescal
