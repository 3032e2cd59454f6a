// The pickers of the users and groups windows.
//
//   TUsrPopup pick(AvailableUsers, this);   // entries: code, full name
//   if (pick.exec() == QDialog::Accepted) AddMember(pick.PickedCode);
#pragma once

#include "framework/widgets/pickpopup.h"

// Chooses a user (full names) to add to a group.
class TUsrPopup : public TPickPopup {
    Q_OBJECT
public:
    explicit TUsrPopup(const QList<TPickEntry>& users, QWidget* parent = nullptr);
};

// Chooses a group (descriptions) to add a user to.
class TGrpPopup : public TPickPopup {
    Q_OBJECT
public:
    explicit TGrpPopup(const QList<TPickEntry>& groups, QWidget* parent = nullptr);
};
