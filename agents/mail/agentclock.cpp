/*
 * Returns the moment a test fixed, else the current system time.
 */
#include "agents/mail/agentclock.h"

namespace quenmail {

QDateTime TAgentClock::Now() const {
    return fixed_.isValid() ? fixed_ : QDateTime::currentDateTime();
}

}  // namespace quenmail
