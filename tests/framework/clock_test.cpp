/*
 * Checks that a TClock can be frozen at a moment and released back to system time, independently
 * of other clocks, and that setting an invalid moment also releases it.
 */
#include "framework/app/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, SetStopsItAndReleaseReturnsToTheSystemClock) {
    TClock clock;
    EXPECT_FALSE(clock.IsSet());
    const QDateTime moment(QDate(2024, 3, 1), QTime(9, 30));
    clock.Set(moment);
    EXPECT_TRUE(clock.IsSet());
    EXPECT_EQ(clock.Now(), moment);
    EXPECT_EQ(clock.Now(), moment);

    // Two clocks are independent.
    TClock other;
    EXPECT_NE(other.Now(), moment);

    clock.Release();
    EXPECT_FALSE(clock.IsSet());
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = clock.Now();
    // A released clock follows real time, so the reading is bracketed by two system readings taken
    // around the call.
    EXPECT_GE(now, before);
    EXPECT_LE(now, QDateTime::currentDateTime());

    clock.Set(moment);
    clock.Set(QDateTime());  // an invalid moment releases it too
    EXPECT_FALSE(clock.IsSet());
}

}  // namespace
