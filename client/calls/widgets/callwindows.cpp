/*
 * Registers five call windows with the form registry under their class names. Each one gets a
 * factory lambda that builds the window from the parent and login context the registry passes in,
 * and hands it the shared host. Every lambda captures `host` by reference, so the host must stay
 * alive for as long as the registry may still create these windows.
 */
#include "client/calls/widgets/callwindows.h"

#include "client/calls/widgets/bookmarklist.h"
#include "client/calls/widgets/callaction.h"
#include "client/calls/widgets/callentry.h"
#include "client/calls/widgets/cliinfo.h"
#include "client/calls/widgets/smcalls.h"
#include "framework/forms/designonlyform.h"
#include "framework/forms/formregistry.h"
#include "framework/login/logincontext.h"

void RegisterCallWindows(TCallWindowHost& host) {
    RegisterFormClass(QStringLiteral("TCallEntry"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TCallEntry(context, host, parent);
                      });
    RegisterDesignOnlyForm(
        "TfrmCallAction",
        [&host](QWidget* parent, TLoginContext& context, TDataSource* source) -> QWidget* {
            // The design-only form also receives the registry's data source, and passes nullptr as
            // its third constructor argument.
            return new TfrmCallAction(context, source, nullptr, parent, &host);
        });
    RegisterFormClass(QStringLiteral("TfrmListBookMarks"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TfrmListBookMarks(context, &host, parent);
                      });
    RegisterFormClass(QStringLiteral("TSimilarCalls"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TSimilarCalls(context, &host, parent);
                      });
    RegisterFormClass(QStringLiteral("TfrmClientInfo"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TfrmClientInfo(context, &host, parent);
                      });
}
