/*
 * Registers the action, call and severity type windows and the absences window with the given
 * host, each under its own class name.
 */
#include "client/reference/widgets/classificationwindows.h"

#include "client/reference/widgets/actiontypes.h"
#include "client/reference/widgets/calltypes.h"
#include "client/reference/widgets/holidays.h"
#include "client/reference/widgets/severitytypes.h"
#include "framework/forms/formregistry.h"

void RegisterClassificationWindows(TWindowHost& host) {
    RegisterWindowClass<TSActionTypeMaint>("TSActionTypeMaint", host);
    RegisterWindowClass<TSProbType>("TSProbType", host);
    RegisterWindowClass<TMaintSevType>("TMaintSevType", host);
    RegisterWindowClass<TSHolidays>("TSHolidays", host);
}
