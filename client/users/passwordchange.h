// A user changes the own password: the old one must match the stored
// digest and the new one its confirmation; only then is the new digest
// stored. Nothing is written otherwise.
//
//   switch (ChangeOwnPassword(db, "JANE", oldPw, newPw, confirmPw)) { ... }
#pragma once

#include <QString>

class THdbc;

enum class TPasswordChange {
    Changed,
    NoSuchUser,
    WrongPassword,  // the old password does not match
    Mismatch,       // the new password and its confirmation differ
};

TPasswordChange ChangeOwnPassword(THdbc& db, const QString& userCode, const QString& oldPassword,
                                  const QString& newPassword, const QString& confirmation);
