/*
 * Builds the two navigator presets as plain TNavigatorSetup values and copies a setup onto a
 * Tswdbnavigator. Configure first sets the visible buttons inside one update block, so the owner
 * is notified once. It then copies the orientation, owner, data source, switches and focus
 * controls, and binds a master only when one is given.
 */
#include "framework/navigator/widgets/navigatorsetup.h"

#include "framework/navigator/widgets/swdbnavigator.h"

TNavigatorSetup RecordNavigator(const QString& eventKey, QWidget* codeControl,
                                QWidget* focusControl) {
    TNavigatorSetup s;
    s.EventKey = eventKey;
    // A window's own records get every check and switch on; only Refresh is hidden.
    s.Validate = s.Audit = s.CheckRights = s.Locks = true;
    s.RefCheckOnDelete = s.ConfirmOnExit = s.FormKeys = true;
    s.ShowRefresh = false;
    s.CodeControl = codeControl;
    s.FocusControl = focusControl;
    return s;
}

TNavigatorSetup LineNavigator(const QString& eventKey, TDataSource* master,
                              const QString& masterField) {
    TNavigatorSetup s;
    s.EventKey = eventKey;
    s.Validate = s.CheckRights = true;
    // Only the editing buttons are shown; audit, locks and the reference check stay off unless the
    // caller sets them.
    s.Buttons = {snbInsert, snbDelete, snbEdit, snbPost, snbCancel};
    s.Master = master;
    s.MasterField = masterField;
    return s;
}

void Configure(Tswdbnavigator* navigator, TDataSource* source, const TNavigatorSetup& setup) {
    {
        TVisibleButtons::Updating updating(navigator->VisibleButtons());
        // An empty list keeps the navigator's current buttons; otherwise each of the 13 indexes is
        // shown exactly when the list contains it.
        if (!setup.Buttons.isEmpty())
            for (int b = 0; b < kNavButtonCount; ++b)
                navigator->VisibleButtons().Set(b, setup.Buttons.contains(TswEventButton(b)));
        // Refresh is hidden even when Buttons is empty.
        if (!setup.ShowRefresh) navigator->VisibleButtons().Set(snbRefresh, false);
    }
    if (setup.Orientation != navigator->Orientation()) navigator->SetOrientation(setup.Orientation);
    if (setup.Owner) navigator->SetOwnerForm(setup.Owner);
    navigator->SetDataSource(source);
    navigator->EventKey = setup.EventKey;
    navigator->ValidateForm = setup.Validate;
    navigator->AuditEvents = setup.Audit;
    navigator->CheckUserRights = setup.CheckRights;
    navigator->VirtualLocks = setup.Locks;
    navigator->DoRefCheckOnDelete = setup.RefCheckOnDelete;
    navigator->ConfirmChangesOnFormExit = setup.ConfirmOnExit;
    navigator->ProcessFormKeys = setup.FormKeys;
    navigator->PrimaryKeyControl = setup.CodeControl;
    // The code control is both the key control and the Insert focus target; FocusControl serves
    // Edit only.
    navigator->FocusControlOnInsert = setup.CodeControl;
    navigator->FocusControlOnEdit = setup.FocusControl;
    // Without a master, the navigator's master, MasterDataSourceKey and MasterField keep whatever
    // they held.
    if (setup.Master) {
        navigator->SetMasterDataSource(setup.Master);
        navigator->MasterDataSourceKey = setup.MasterKey;
        navigator->MasterField = setup.MasterField;
    }
}
