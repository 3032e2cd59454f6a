/*
 * Registers TSEmail, TfrmMessageView and TSActs under their class names. Each factory captures the
 * host by reference and passes it to the window it builds, so the host must outlive every later
 * factory call. The registry supplies the parent and the login context.
 */
#include "client/agentsetup/widgets/emailwindows.h"

#include "client/agentsetup/widgets/act.h"
#include "client/agentsetup/widgets/email.h"
#include "client/agentsetup/widgets/messview.h"
#include "framework/forms/formregistry.h"

void RegisterEmailWindows(TWindowHost& host) {
    RegisterFormClass(QStringLiteral("TSEmail"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TSEmail(context, &host, parent);
                      });
    RegisterFormClass(QStringLiteral("TfrmMessageView"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TfrmMessageView(context, &host, parent);
                      });
    RegisterFormClass(QStringLiteral("TSActs"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TSActs(context, &host, parent);
                      });
}
