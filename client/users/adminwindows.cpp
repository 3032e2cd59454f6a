/*
 * Registers four admin window classes with the form registry under their class names. Each factory
 * builds its window from the login context and a parent.
 */
#include "client/users/adminwindows.h"

#include "client/users/auditopts.h"
#include "client/users/auditview.h"
#include "client/users/chgpword.h"
#include "client/users/sysshut.h"
#include "framework/forms/formregistry.h"

namespace {
template <class T>
void Register(const char* className) {
    // The lambda captures nothing, so each registration holds only a constructor call for its
    // type; T must take (TLoginContext&, QWidget*).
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
