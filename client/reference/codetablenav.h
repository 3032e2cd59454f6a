// The record navigator of a small reference window (action, call and
// severity types, staff absences): Refresh hidden; the window's fields are
// checked, audited and guarded by the user's rights; a record still referred
// to elsewhere cannot be deleted; the key control takes input only while a
// record is inserted and gets the focus then, `editFocus` when editing.
//
//   SetUpCodeTableNavigator(ui.swDBNavigator, &source, "CAMSST", ui.EdCode, ui.EdDesc);
#pragma once

class QWidget;
class TDataSource;
class Tswdbnavigator;

void SetUpCodeTableNavigator(Tswdbnavigator* navigator, TDataSource* source, const char* eventKey,
                             QWidget* codeControl, QWidget* editFocus);
