// The e-mail agent's clock: the moment written on calls, log lines and sent
// queue rows. It runs with the system clock unless a test sets it.
//
//   TAgentClock clock;
//   clock.Set(QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
//   qxcalls.dateopen = clock.Now();
#pragma once

#include <QDateTime>

namespace quenmail {

class TAgentClock {
public:
    QDateTime Now() const;
    // Fixes the time at `moment` (an invalid value returns to the system clock).
    void Set(const QDateTime& moment) { fixed_ = moment; }
    void Release() { fixed_ = QDateTime(); }

private:
    QDateTime fixed_;
};

}  // namespace quenmail
