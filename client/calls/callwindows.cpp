/*
 * Registers TCallEntry by class name once; the function-local static makes repeated calls do
 * nothing.
 */
#include "client/calls/callwindows.h"

#include "client/calls/callentry.h"
#include "client/main/formregistry.h"

void RegisterCallWindows() {
    static const bool registered = RegisterFormClass(
        QStringLiteral("TCallEntry"), [](QWidget* parent) { return new TCallEntry(parent); });
    (void)registered;
}
