/*
 * Registers the Tsoptions class name with a factory that builds the window for a given parent and
 * login context.
 */
#include "client/main/optionswindow.h"

#include "client/main/options.h"
#include "framework/forms/formregistry.h"

void RegisterOptionsWindow() {
    RegisterFormClass(QStringLiteral("Tsoptions"),
                      [](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new Tsoptions(context, parent);
                      });
}
