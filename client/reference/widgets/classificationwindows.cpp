#include "client/reference/widgets/classificationwindows.h"

#include "client/reference/widgets/actiontypes.h"
#include "client/reference/widgets/calltypes.h"
#include "client/reference/widgets/holidays.h"
#include "client/reference/widgets/severitytypes.h"
#include "framework/forms/formregistry.h"

namespace {

template <class T>
void Register(const char* name, TWindowHost& host) {
    RegisterFormClass(QString::fromLatin1(name),
                      [&host](QWidget* parent, TLoginContext& context) -> QWidget* {
                          return new T(context, &host, parent);
                      });
}

}  // namespace

void RegisterClassificationWindows(TWindowHost& host) {
    Register<TSActionTypeMaint>("TSActionTypeMaint", host);
    Register<TSProbType>("TSProbType", host);
    Register<TMaintSevType>("TMaintSevType", host);
    Register<TSHolidays>("TSHolidays", host);
}
