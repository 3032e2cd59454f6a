/*
 * Registers TSConditions and TFieldCondition under their class names; each factory builds a new
 * window for the parent and login context it is given.
 */
#include "client/agentsetup/widgets/conditionwindows.h"

#include "client/agentsetup/widgets/fieldcondition.h"
#include "client/agentsetup/widgets/sconditions.h"
#include "framework/forms/formregistry.h"

void RegisterConditionWindows(TWindowHost& host) {
    RegisterFormClass(QStringLiteral("TSConditions"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TSConditions(context, &host, parent);
                      });
    // On its own (the form designer) the dialog edits no line.
    RegisterFormClass(QStringLiteral("TFieldCondition"),
                      [](QWidget* parent, TLoginContext& context) -> QWidget* {
                          // With no data source and no navigator, SBSaveClick returns at once and
                          // reject has no edit to cancel.
                          return new TFieldCondition(context, nullptr, nullptr, parent);
                      });
}
