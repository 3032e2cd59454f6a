/*
 * Registers factories under the form class names TUsers and TSUserGroups. Each factory creates its
 * window with the parent and login context that the registry passes, plus the host captured by
 * reference, so the host must outlive every window created.
 */
#include "client/users/widgets/userwindows.h"

#include "client/users/widgets/usergrps.h"
#include "client/users/widgets/uusers.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/windowhost.h"

void RegisterUserWindows(TWindowHost& host) {
    RegisterFormClass(QStringLiteral("TUsers"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TUsers(context, parent, &host);
                      });
    RegisterFormClass(QStringLiteral("TSUserGroups"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TSUserGroups(context, parent, &host);
                      });
}
