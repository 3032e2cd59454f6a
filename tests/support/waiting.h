// Waits, handling events, until a condition holds: for what another process
// or the server does in its own time.
//
//   ASSERT_TRUE(WaitUntil([&] { return QFile::exists(out); }));
#pragma once

#include <functional>

// True once `condition` holds; false when `ms` passed first.
bool WaitUntil(const std::function<bool()>& condition, int ms = 20000);
