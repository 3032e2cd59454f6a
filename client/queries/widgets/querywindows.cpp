/*
 * Registers two window factories under their class names. Each lambda keeps `host` by reference,
 * so the host must outlive every window these factories create.
 */
#include "client/queries/widgets/querywindows.h"

#include "client/queries/querywindowhost.h"
#include "client/queries/widgets/querybuilder.h"
#include "client/queries/widgets/viewcall.h"
#include "framework/forms/formregistry.h"

void RegisterQueryWindows(TQueryWindowHost& host) {
    RegisterFormClass(QStringLiteral("TQueryBuilder"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TQueryBuilder(context, &host, parent);
                      });
    // A new result window for each run, of the query chosen just before.
    RegisterFormClass(QStringLiteral("TSViewCalls"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          // The query name is read from the host once, when the window is created.
                          // A later change of selection does not touch a window that is already
                          // open.
                          return new TSViewCalls(context, &host, host.SelectedQuery(), parent);
                      });
}
