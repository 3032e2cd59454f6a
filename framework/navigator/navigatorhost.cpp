/*
 * Keeps a single process-wide default host in a function-local static, replaced by copy and read
 * by reference.
 */
#include "framework/navigator/navigatorhost.h"

namespace {

TNavigatorHost& Default() {
    static TNavigatorHost host;
    return host;
}

}  // namespace

void SetDefaultNavigatorHost(const TNavigatorHost& host) { Default() = host; }

const TNavigatorHost& DefaultNavigatorHost() { return Default(); }
