#include "client/reference/codetablenav.h"

#include "framework/navigator/widgets/swdbnavigator.h"

void SetUpCodeTableNavigator(Tswdbnavigator* navigator, TDataSource* source, const char* eventKey,
                             QWidget* codeControl, QWidget* editFocus) {
    navigator->SetDataSource(source);
    navigator->VisibleButtons().Set(snbRefresh, false);
    navigator->EventKey = QString::fromLatin1(eventKey);
    navigator->ValidateForm = true;
    navigator->AuditEvents = true;
    navigator->CheckUserRights = true;
    navigator->DoRefCheckOnDelete = true;
    navigator->PrimaryKeyControl = codeControl;
    navigator->FocusControlOnInsert = codeControl;
    navigator->FocusControlOnEdit = editFocus;
}
