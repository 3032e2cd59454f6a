#include "client/reference/clientwindows.h"

#include "client/reference/maintclient.h"
#include "framework/forms/formregistry.h"

void RegisterClientWindows() {
    RegisterFormClass(QStringLiteral("TMaintClient"),
                      [](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TMaintClient(context, parent);
                      });
}
