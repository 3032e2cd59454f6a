/*
 * Registers the three knowledge-base windows under their class names, so each can be created by
 * name from a parent and a login context. The browser also takes its major and minor call type
 * from the host's active call at the moment it is created.
 */
#include "client/knowledge/knowledgewindows.h"

#include "client/calls/callwindowhost.h"
#include "client/knowledge/solver.h"
#include "client/knowledge/stdprb.h"
#include "client/knowledge/stdresl.h"
#include "framework/forms/formregistry.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"

void RegisterKnowledgeWindows(TCallWindowHost& host) {
    RegisterFormClass(QStringLiteral("TfrmStdProblems"),
                      [](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TfrmStdProblems(context, parent);
                      });
    RegisterFormClass(QStringLiteral("TfrmStdResolutions"),
                      [](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TfrmStdResolutions(context, parent);
                      });
    RegisterFormClass(QStringLiteral("TfrmSolver"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          QString major, minor;
                          // With no active call, or a call that is closed or has no rows, both
                          // types stay empty and are passed on empty.
                          if (TOEDataSet* call = host.ActiveCallData();
                              call && call->Active() && !call->IsEmpty()) {
                              major = call->FieldByName(QStringLiteral("typemajr")).AsString();
                              minor = call->FieldByName(QStringLiteral("typeminr")).AsString();
                          }
                          return new TfrmSolver(context, major, minor, parent);
                      });
}
