/*
 * Applies one fixed set of navigator settings: Refresh is hidden, the event key and the checking,
 * locking and audit flags are set, and the navigator is tied to its owner window.
 */
#include "client/resources/widgets/registernavigator.h"

#include "framework/navigator/widgets/swdbnavigator.h"

void SetUpRegisterNavigator(Tswdbnavigator* nav, const QString& eventKey, QWidget* owner) {
    {
        TVisibleButtons::Updating updating(nav->VisibleButtons());
        nav->VisibleButtons().Set(snbRefresh, false);
    }
    nav->EventKey = eventKey;
    nav->ValidateForm = true;
    nav->AuditEvents = true;
    nav->CheckUserRights = true;
    nav->VirtualLocks = true;
    nav->DoRefCheckOnDelete = true;
    nav->ConfirmChangesOnFormExit = true;
    nav->ProcessFormKeys = true;
    nav->SetOwnerForm(owner);
}
