#include "client/calls/widgets/callwindows.h"

#include <memory>

#include "client/calls/widgets/bookmarklist.h"
#include "client/calls/widgets/callaction.h"
#include "client/calls/widgets/callentry.h"
#include "client/calls/widgets/cliinfo.h"
#include "client/calls/widgets/smcalls.h"
#include "framework/databinding/datasource.h"
#include "framework/forms/formregistry.h"
#include "framework/login/logincontext.h"
#include "platform/odbc/dataset.h"

void RegisterCallWindows(TCallWindowHost& host) {
    RegisterFormClass(QStringLiteral("TCallEntry"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TCallEntry(context, host, parent);
                      });
    // By name the action dialog is opened only to be designed: it shows no
    // action (its data set stays closed, and lives as long as the dialog).
    RegisterFormClass(QStringLiteral("TfrmCallAction"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          auto actions = std::make_shared<TOEDataSet>(&context.Db());
                          auto* source = new TDataSource(actions.get());
                          auto* dialog =
                              new TfrmCallAction(context, source, nullptr, parent, &host);
                          source->setParent(dialog);
                          QObject::connect(dialog, &QObject::destroyed, [actions] {});
                          return dialog;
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
