/*
 * Registers the class name "Tsoptions" with a factory that builds the options window for a login
 * context and parent.
 */
#include "client/main/widgets/optionswindow.h"

#include "client/main/widgets/options.h"
#include "framework/forms/formregistry.h"

void RegisterOptionsWindow() {
    RegisterFormClass(QStringLiteral("Tsoptions"),
                      [](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new Tsoptions(context, parent);
                      });
}
