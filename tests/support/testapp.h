// The QApplication of a test program, with the programs' handler guard
// (TGuardedApplication): made on first use and never
// destroyed, because the input devices that sent events create live in
// globals that are gone before a static application would be.
// Without a platform chosen the tests run offscreen.
#pragma once

#include <gtest/gtest.h>

class QApplication;

QApplication& TestApplication();

// Makes the application before the first test, for test programs whose
// tests need it without asking for it:
//   ::testing::AddGlobalTestEnvironment(new TestApplicationEnvironment);
class TestApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { TestApplication(); }
};
