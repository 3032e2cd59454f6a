/*
 * Configures a swdbnavigator in one of two roles: a record navigator over the window's own rows,
 * keyed and focused through the given controls, or a line navigator over rows that belong to the
 * current record of a master source. Both roles set the owner form and data source and turn on
 * form validation and user-rights checks.
 */
#include "client/knowledge/widgets/knowledgenavigators.h"

#include "framework/navigator/widgets/swdbnavigator.h"

void SetUpRecordNavigator(Tswdbnavigator* nav, QWidget* owner, TDataSource* source,
                          const QString& eventKey, QWidget* code, QWidget* editFocus) {
    nav->SetOwnerForm(owner);
    nav->SetDataSource(source);
    nav->VisibleButtons().Set(snbRefresh, false);
    nav->EventKey = eventKey;
    nav->ValidateForm = true;
    nav->CheckUserRights = true;
    nav->DoRefCheckOnDelete = true;
    nav->PrimaryKeyControl = code;
    nav->FocusControlOnInsert = code;
    nav->FocusControlOnEdit = editFocus;
}

void SetUpLineNavigator(Tswdbnavigator* nav, QWidget* owner, TDataSource* source,
                        const QString& eventKey, TDataSource* master, const QString& masterField) {
    {
        // The Updating guard wraps the loop so the visible buttons change as one batch. Only
        // Insert, Delete, Edit, Post and Cancel stay on.
        TVisibleButtons::Updating u(nav->VisibleButtons());
        for (int b = 0; b < kNavButtonCount; ++b)
            nav->VisibleButtons().Set(b, b == snbInsert || b == snbDelete || b == snbEdit ||
                                             b == snbPost || b == snbCancel);
    }
    nav->SetOwnerForm(owner);
    nav->SetDataSource(source);
    nav->EventKey = eventKey;
    nav->ValidateForm = true;
    nav->CheckUserRights = true;
    nav->SetMasterDataSource(master);
    // The master is keyed on its "code" column, and masterField names the line column that refers
    // to it.
    nav->MasterDataSourceKey = QStringLiteral("code");
    nav->MasterField = masterField;
}
