/*
 * Registers four window classes with the form registry under their class names. Each one gets a
 * factory that builds the window for a given parent and login context and passes it the call
 * window host given here.
 */
#include "client/resources/resourcewindows.h"

#include "client/calls/callwindowhost.h"
#include "client/resources/manufacturers.h"
#include "client/resources/resassgn.h"
#include "client/resources/resources.h"
#include "client/resources/resourcetypes.h"
#include "framework/forms/formregistry.h"

void RegisterResourceWindows(TCallWindowHost& host) {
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
