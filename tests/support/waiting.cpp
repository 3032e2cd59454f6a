/*
 * Delegates to QTest::qWaitFor, which processes events while polling.
 */
#include "tests/support/waiting.h"

#include <QtCore/qtestsupport_core.h>

bool WaitUntil(const std::function<bool()>& condition, int ms) {
    return QTest::qWaitFor(condition, ms);
}
