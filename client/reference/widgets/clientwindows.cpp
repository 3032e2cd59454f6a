/*
 * Adds a factory to the form registry that creates the client register window for a requested
 * parent and login context.
 */
#include "client/reference/widgets/clientwindows.h"

#include "client/reference/widgets/maintclient.h"
#include "framework/forms/formregistry.h"

void RegisterClientWindows() {
    RegisterFormClass(QStringLiteral("TMaintClient"),
                      [](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TMaintClient(context, nullptr, parent);
                      });
}
