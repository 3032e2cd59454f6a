/*
 * Registers a factory for the "TSSLA" form; it captures `host` by reference, so the host must
 * outlive every window the factory builds.
 */
#include "client/sla/widgets/slawindows.h"

#include "client/sla/widgets/sla.h"
#include "framework/forms/formregistry.h"

void RegisterSlaWindows(TWindowHost& host) {
    RegisterFormClass(QStringLiteral("TSSLA"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TSSLA(context, &host, parent);
                      });
}
