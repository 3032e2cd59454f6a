/*
 * Registers the auditing options, audit viewer, system shutdown and password change windows with
 * the form registry under their class names.
 */
#include "client/users/widgets/adminwindows.h"

#include "client/users/widgets/auditopts.h"
#include "client/users/widgets/auditview.h"
#include "client/users/widgets/chgpword.h"
#include "client/users/widgets/sysshut.h"
#include "framework/forms/formregistry.h"

namespace {
// The factory builds T from the login context and parent only; unlike the users windows, no call
// window host is passed.
template <class T>
void Register(const char* className) {
    RegisterFormClass(
        QString::fromLatin1(className),
        [](QWidget* parent, TLoginContext& context) -> QWidget* { return new T(context, parent); });
}
}  // namespace

void RegisterAdminWindows() {
    Register<TfrmAuditOpts>("TfrmAuditOpts");
    Register<TfrmAuditView>("TfrmAuditView");
    Register<TSystemShutdown>("TSystemShutdown");
    Register<TfrmChangePassword>("TfrmChangePassword");
}
