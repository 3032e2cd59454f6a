/*
 * Now returns the set moment while one is valid, otherwise the current system time.
 */
#include "framework/app/clock.h"

QDateTime TClock::Now() const { return fixed_.isValid() ? fixed_ : QDateTime::currentDateTime(); }
