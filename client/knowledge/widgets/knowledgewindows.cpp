/*
 * Registers factories for three knowledge-base windows under their class names, so each window can
 * later be created by name. Every factory captures the host by reference, so the host must outlive
 * any call to these factories. The solver's factory reads the call type from the host's active
 * call data at the moment the window is created.
 */
#include "client/knowledge/widgets/knowledgewindows.h"

#include "client/knowledge/widgets/solver.h"
#include "client/knowledge/widgets/stdprb.h"
#include "client/knowledge/widgets/stdresl.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/windowhost.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"

void RegisterKnowledgeWindows(TWindowHost& host) {
    RegisterFormClass(QStringLiteral("TfrmStdProblems"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TfrmStdProblems(context, &host, parent);
                      });
    RegisterFormClass(QStringLiteral("TfrmStdResolutions"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TfrmStdResolutions(context, &host, parent);
                      });
    RegisterFormClass(QStringLiteral("TfrmSolver"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          QString major, minor;
                          // The type is read only from an active call with a row. With no call, or
                          // a closed or empty one, major and minor stay empty and the browser
                          // opens for empty type codes.
                          if (TOEDataSet* call = host.ActiveCallData();
                              call && call->Active() && !call->IsEmpty()) {
                              major = call->FieldByName(QStringLiteral("typemajr")).AsString();
                              minor = call->FieldByName(QStringLiteral("typeminr")).AsString();
                          }
                          return new TfrmSolver(context, &host, major, minor, parent);
                      });
}
