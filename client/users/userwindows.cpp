/*
 * Registers the users and support groups windows under their class names. Each factory captures
 * host by reference, so host must outlive every later creation.
 */
#include "client/users/userwindows.h"

#include "client/calls/callwindowhost.h"
#include "client/users/usergrps.h"
#include "client/users/uusers.h"
#include "framework/forms/formregistry.h"

void RegisterUserWindows(TCallWindowHost& host) {
    RegisterFormClass(QStringLiteral("TUsers"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TUsers(context, parent, &host);
                      });
    RegisterFormClass(QStringLiteral("TSUserGroups"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TSUserGroups(context, parent, &host);
                      });
}
