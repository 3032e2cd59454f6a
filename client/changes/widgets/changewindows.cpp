#include "client/changes/widgets/changewindows.h"

#include "client/calls/callwindowhost.h"
#include "client/changes/widgets/chmgitem.h"
#include "client/changes/widgets/chngmngt.h"
#include "client/changes/widgets/cmcodewindow.h"
#include "client/changes/widgets/cmprobty.h"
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

void RegisterChangeWindows(TCallWindowHost& host) {
    Register<TfrmChangeManagement>("TfrmChangeManagement", host);
    Register<TfrmChangeManagementItems>("TfrmChangeManagementItems", host);
    Register<TCMMajMinType>("TCMMajMinType", host);
    Register<TCMPriorityType>("TCMPriorityType", host);
    Register<TCMStatusType>("TCMStatusType", host);
    Register<TCMActionType>("TCMActionType", host);
}
