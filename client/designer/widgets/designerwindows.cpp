/*
 * Registers the screen list dialog under the name TScreenDesigner, creating it on the login's
 * database with the given parent.
 */
#include "client/designer/widgets/designerwindows.h"

#include "client/designer/widgets/scrndsgn.h"
#include "framework/forms/formregistry.h"
#include "framework/login/logincontext.h"

void RegisterDesignerWindows() {
    RegisterFormClass(QStringLiteral("TScreenDesigner"),
                      [](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TScreenDesigner(context.Db(), parent);
                      });
}
