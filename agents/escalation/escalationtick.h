// TEscalationTick: the escalation agent's work, without a window. At the
// start every condition's minute counter is set to zero; at every tick each
// condition counts one minute, and a condition that falls due selects the
// open calls meeting it and applies its actions to each, in batches of
// calls with one transaction each (TEscalationBatch).
//
//   TEscalationTick tick(data, report, clock);
//   tick.ResetCounters();     // at the agent's start
//   tick.Tick();              // every minute
#pragma once

#include <QString>

class TClock;

namespace qxescal {

class Tdata;
class TEscalationReport;

class TEscalationTick {
public:
    TEscalationTick(Tdata& data, TEscalationReport& report, const TClock& clock);

    void ResetCounters();
    // One minute for every condition, read again from the table; a condition
    // fires when its counter reaches a positive check interval (also one
    // lowered below the counter). A tick started inside a tick does nothing.
    void Tick();
    // Makes a condition the current one (its rule lines and actions read).
    bool SelectCondition(const QString& code);
    // The current condition's actions on one call, a batch of its own.
    // A call no longer open is skipped with a log line; false when an action
    // failed (rolled back, logged, counted): the tick ends.
    bool ApplyToCall(qint64 callNumber);

private:
    // The current condition: selects and acts; false to end the tick.
    bool Fire();

    Tdata& data_;
    TEscalationReport& report_;
    const TClock& clock_;
    bool ticking_ = false;
};

}  // namespace qxescal
