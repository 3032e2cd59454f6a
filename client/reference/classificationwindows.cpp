#include "client/reference/classificationwindows.h"

#include "client/reference/actiontypes.h"
#include "client/reference/calltypes.h"
#include "client/reference/holidays.h"
#include "client/reference/severitytypes.h"
#include "framework/forms/formregistry.h"

namespace {

template <class T>
void Register(const char* name, TCallWindowHost& host) {
    RegisterFormClass(QString::fromLatin1(name),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new T(context, parent, &host);
                      });
}

}  // namespace

void RegisterClassificationWindows(TCallWindowHost& host) {
    Register<TSActionTypeMaint>("TSActionTypeMaint", host);
    Register<TSProbType>("TSProbType", host);
    Register<TMaintSevType>("TMaintSevType", host);
    Register<TSHolidays>("TSHolidays", host);
}
