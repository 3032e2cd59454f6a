/*
 * Registers five change-management window classes by name with the host. It also registers
 * TfrmCMAction as a design-only form built by a factory.
 */
#include "client/changes/widgets/changewindows.h"

#include "client/calls/callwindowhost.h"
#include "client/changes/widgets/chmgitem.h"
#include "client/changes/widgets/chngmngt.h"
#include "client/changes/widgets/cmaction.h"
#include "client/changes/widgets/cmcodewindow.h"
#include "client/changes/widgets/cmprobty.h"
#include "framework/forms/designonlyform.h"
#include "framework/forms/formregistry.h"

void RegisterChangeWindows(TCallWindowHost& host) {
    RegisterWindowClass<TfrmChangeManagement>("TfrmChangeManagement", host);
    RegisterWindowClass<TfrmChangeManagementItems>("TfrmChangeManagementItems", host);
    RegisterWindowClass<TCMMajMinType>("TCMMajMinType", host);
    RegisterWindowClass<TCMPriorityType>("TCMPriorityType", host);
    RegisterWindowClass<TCMStatusType>("TCMStatusType", host);
    RegisterWindowClass<TCMActionType>("TCMActionType", host);
    RegisterDesignOnlyForm(
        "TfrmCMAction",
        [&host](QWidget* parent, TLoginContext& context, TDataSource* source) -> QWidget* {
            // The factory keeps a reference to host, so host must outlive every use of this
            // factory. The dialog is built without a navigator, unlike the one the project window
            // opens.
            return new TfrmCMAction(context, source, nullptr, parent, &host);
        });
}
