/*
 * Registers the SLA window under the form name TSSLA, and each window created gets the given host
 * as its call window host.
 */
#include "client/sla/slawindows.h"

#include "client/sla/sla.h"
#include "framework/forms/formregistry.h"

void RegisterSlaWindows(TCallWindowHost& host) {
    RegisterFormClass(QStringLiteral("TSSLA"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TSSLA(context, &host, parent);
                      });
}
