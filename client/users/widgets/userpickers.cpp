/*
 * Two pickers over TPickPopup that differ only in title, column header and object name; each
 * passes its entries straight through. The caller reads the choice from PickedCode after exec.
 */
#include "client/users/widgets/userpickers.h"

TUsrPopup::TUsrPopup(const QList<TPickEntry>& users, QWidget* parent)
    : TPickPopup(QStringLiteral("Select a user to add to the group"), {QStringLiteral("User")},
                 users, parent) {
    setObjectName(QStringLiteral("UsrPopup"));
}

TGrpPopup::TGrpPopup(const QList<TPickEntry>& groups, QWidget* parent)
    : TPickPopup(QStringLiteral("Select a group to add the user to"), {QStringLiteral("Group")},
                 groups, parent) {
    setObjectName(QStringLiteral("GrpPopup"));
}
