/*
 * Builds one guarded application on first call, choosing the offscreen platform when none is set,
 * and returns that same application afterwards.
 */
#include "tests/support/testapp.h"

#include "framework/app/widgets/guardedapplication.h"

QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "quenrix-test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new TGuardedApplication(argc, argv);
    return *app;
}
