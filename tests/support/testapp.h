// The QApplication of a test program: made on first use and never
// destroyed, because the input devices that sent events create live in
// globals that are gone before a static application would be.
#pragma once

class QApplication;

QApplication& TestApplication();
