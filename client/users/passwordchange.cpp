/*
 * Reads the user's stored digest and returns at the first failed check. The new digest is written
 * with a single update only when every check passes.
 */
#include "client/users/passwordchange.h"

#include "framework/login/passworddigest.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectrows.h"

TPasswordChange ChangeOwnPassword(THdbc& db, const QString& userCode, const QString& oldPassword,
                                  const QString& newPassword, const QString& confirmation) {
    const TRows r =
        SelectRows(db, QStringLiteral("select password from qxusers where code = :code"),
                   {{QStringLiteral("code"), userCode}});
    if (r.IsEmpty()) return TPasswordChange::NoSuchUser;
    const QVariant stored = r.Value(0, 0);
    // A NULL stored password never matches, whatever is typed.
    if (stored.isNull() || !PasswordMatches(stored.toString(), oldPassword))
        return TPasswordChange::WrongPassword;
    // The old password is checked first, so a wrong old password is reported even when the new
    // boxes differ.
    if (newPassword != confirmation) return TPasswordChange::Mismatch;
    THstmt s(db);
    s.SetSQL(QStringLiteral("update qxusers set password = :digest where code = :code"));
    s.ParamByName(QStringLiteral("digest")) = PasswordDigest(newPassword);
    s.ParamByName(QStringLiteral("code")) = userCode;
    s.Execute();
    return TPasswordChange::Changed;
}
