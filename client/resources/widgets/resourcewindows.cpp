/*
 * Makes four windows available by form class name, each factory building its window with the
 * shared host and the caller's parent and login context.
 */
#include "client/resources/widgets/resourcewindows.h"

#include "client/resources/widgets/manufacturers.h"
#include "client/resources/widgets/resassgn.h"
#include "client/resources/widgets/resources.h"
#include "client/resources/widgets/resourcetypes.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/windowhost.h"

void RegisterResourceWindows(TWindowHost& host) {
    // The host is captured by reference, so it must outlive every later call of these factories.
    // Each name registered here is the same as the class the factory builds.
    RegisterFormClass(QStringLiteral("TSResources"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TSResources(context, &host, parent);
                      });
    RegisterFormClass(QStringLiteral("TTResTypes"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TTResTypes(context, &host, parent);
                      });
    RegisterFormClass(QStringLiteral("Tsresasgn"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new Tsresasgn(context, &host, parent);
                      });
    RegisterFormClass(QStringLiteral("TfrmManufacturers"),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new TfrmManufacturers(context, &host, parent);
                      });
}
