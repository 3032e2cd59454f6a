// TClientGrpPopup: picks the department a contact moves to, from the other
// departments of his company. "Save and Exit" keeps the chosen code in
// PickedCode and ends with OK; "Exit without saving" ends with Cancel.
#pragma once

#include <QList>

#include "client/reference/clientregister.h"
#include "framework/widgets/pickpopup.h"

class TClientGrpPopup : public TPickPopup {
    Q_OBJECT
public:
    TClientGrpPopup(const QList<TDepartmentEntry>& departments, QWidget* parent = nullptr);
};
