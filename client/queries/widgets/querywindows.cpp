#include "client/queries/widgets/querywindows.h"

#include "client/queries/widgets/querybuilder.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/windowhost.h"

void RegisterQueryWindows(TWindowHost& host) {
    RegisterFormClass(QStringLiteral("TQueryBuilder"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TQueryBuilder(context, &host, parent);
                      });
}
