/*
 * Holds the user at work and an optional audit callback, and applies the account rules against the
 * database before or around the writes a window makes. The check methods throw TRecordRuleError
 * and write nothing. The delete methods open a TTransaction, remove the dependent rows, call the
 * caller's deleteRow and then commit. JoinDefaultGroups is static and opens no transaction, so it
 * runs inside whatever transaction the caller holds.
 */
#include "client/users/useraccounts.h"

#include <QStringList>

#include "framework/login/loginlock.h"
#include "framework/login/passworddigest.h"
#include "framework/navigator/recordruleerror.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

namespace {

const QString kAdmin = QStringLiteral("ADMIN");

}  // namespace

TUserAccounts::TUserAccounts(THdbc& db, const QString& userCode, bool isAdmin, TAudit audit)
    : db_(db), userCode_(userCode.trimmed()), isAdmin_(isAdmin), audit_(std::move(audit)) {}

void TUserAccounts::CheckDelete(const QString& code, const QString& lockSpec) {
    const QString c = code.trimmed();
    // Codes are compared after trimming and without regard to case, so "jane " matches a user at
    // work "JANE".
    if (c.compare(userCode_, Qt::CaseInsensitive) == 0)
        throw TRecordRuleError(
            QStringLiteral("You cannot delete the user account you are currently logged in on"));
    if (c.compare(kAdmin, Qt::CaseInsensitive) == 0)
        throw TRecordRuleError(QStringLiteral("You cannot delete the administrator account"));
    if (!LoginLockIsFree(lockSpec, false, db_))
        throw TRecordRuleError(QStringLiteral("Cannot delete - user currently logged in!"));
}

void TUserAccounts::CheckEdit(const QString& lockSpec) {
    if (!LoginLockIsFree(lockSpec, false, db_))
        throw TRecordRuleError(QStringLiteral("Cannot edit - user currently logged in!"));
}

bool TUserAccounts::StoredIsAdmin(const QString& code, bool* exists) {
    THstmt s(db_);
    s.SetSQL(QStringLiteral("select isadmin, password from qxusers where code = :code"));
    s.ParamByName(QStringLiteral("code")) = code.trimmed();
    s.Execute();
    const bool found = s.Fetch();
    // exists is true only when the row is found and its password is not blank.
    if (exists) *exists = found && !s.Column(1).toString().trimmed().isEmpty();
    return found && s.Column(0).toString().trimmed() == QLatin1String("T");
}

std::optional<QString> TUserAccounts::CheckSave(const TUserSave& save) {
    bool hasDigest = false;
    // A new row has no stored state: it is not an administrator and has no digest.
    const bool wasAdmin = save.inserting ? false : StoredIsAdmin(save.code, &hasDigest);
    if (!isAdmin_) {
        if (save.makeAdmin != wasAdmin)
            throw TRecordRuleError(
                QStringLiteral("Only an administrator can change \"Has Admin Rights\""),
                QStringLiteral("isadmin"));
        // A row counts as an administrator's when it is stored as one or when its code is ADMIN in
        // any case.
        const bool adminAccount =
            wasAdmin || save.code.trimmed().compare(kAdmin, Qt::CaseInsensitive) == 0;
        // For a user who is not an administrator, a new account may still be given a password,
        // even one named ADMIN; the refusal covers existing rows only.
        if (save.passwordTyped && adminAccount && !save.inserting)
            throw TRecordRuleError(
                QStringLiteral("Only an administrator can change an administrator's password"));
    }
    // For example, editing a row that has a digest, with both boxes untouched, returns nothing; a
    // row with a blank password goes on and gets a digest, even from empty boxes.
    if (!save.passwordTyped && !save.inserting && hasDigest) return std::nullopt;
    if (save.password != save.verify)
        throw TRecordRuleError(QStringLiteral("Password does not match verification password"));
    // Matching boxes, even when both are empty, are digested and returned.
    return PasswordDigest(save.password);
}

void TUserAccounts::JoinDefaultGroups(THdbc& db, const QString& userCode) {
    QStringList groups;
    THstmt select(db);
    select.SetSQL(QStringLiteral("select code from qx_grps where newdefault = 'T'"));
    select.Execute();
    while (select.Fetch()) groups << select.Column(0).toString();
    // The select is closed before the insert runs on the same connection.
    select.Close();
    THstmt insert(db);
    insert.SetSQL(QStringLiteral("insert into qxgrpusr (grpcode, usrcode) values (:grp, :usr)"));
    // An empty code is written as NULL.
    const QString user = userCode.trimmed();
    for (const QString& group : groups) {
        // The one insert statement is reused, with both parameters set again for each group.
        insert.ParamByName(QStringLiteral("grp")) =
            group.trimmed().isEmpty() ? QVariant() : QVariant(group);
        insert.ParamByName(QStringLiteral("usr")) = user.isEmpty() ? QVariant() : QVariant(user);
        insert.Execute();
    }
}

void TUserAccounts::DeleteUser(const QString& code, const std::function<void()>& deleteRow) {
    // Memberships are removed before the row, so none is left pointing at the deleted code; a
    // throw from deleteRow skips the commit.
    TTransaction t(db_);
    THstmt s(db_);
    s.SetSQL(QStringLiteral("delete from qxgrpusr where usrcode = :code"));
    s.ParamByName(QStringLiteral("code")) = code.trimmed();
    s.Execute();
    deleteRow();
    t.Commit();
}

void TUserAccounts::DeleteGroup(const QString& code, const std::function<void()>& deleteRow) {
    TTransaction t(db_);
    THstmt s(db_);
    // Only the group's qxsysper rows are removed before deleteRow runs.
    s.SetSQL(QStringLiteral("delete from qxsysper where grpcode = :code"));
    s.ParamByName(QStringLiteral("code")) = code.trimmed();
    s.Execute();
    deleteRow();
    t.Commit();
}

QList<TCodeName> TUserAccounts::GroupsWithout(const QString& userCode) {
    THstmt s(db_);
    // The subquery collects the groups the user already belongs to; the remaining groups are
    // listed by description.
    s.SetSQL(
        QStringLiteral("select code, grpdesc from qx_grps where code not in "
                       "(select grpcode from qxgrpusr where usrcode = :code) order by grpdesc"));
    s.ParamByName(QStringLiteral("code")) = userCode.trimmed();
    s.Execute();
    QList<TCodeName> out;
    while (s.Fetch())
        out << TCodeName{s.Column(0).toString().trimmed(), s.Column(1).toString().trimmed()};
    return out;
}

QList<TCodeName> TUserAccounts::UsersOutside(const QString& groupCode,
                                             const QString& fullNameExpression) {
    THstmt s(db_);
    // The full-name expression is pasted into the SQL text as the column aliased fullname.
    s.SetSQL(QStringLiteral("select code, %1 fullname from qxusers where code not in "
                            "(select usrcode from qxgrpusr where grpcode = :code) order by sname")
                 .arg(fullNameExpression));
    s.ParamByName(QStringLiteral("code")) = groupCode.trimmed();
    s.Execute();
    QList<TCodeName> out;
    while (s.Fetch())
        out << TCodeName{s.Column(0).toString().trimmed(), s.Column(1).toString().trimmed()};
    return out;
}

void TUserAccounts::AddMembership(const QString& groupCode, const QString& userCode,
                                  bool fromUser) {
    const QString g = groupCode.trimmed();
    const QString u = userCode.trimmed();
    TTransaction t(db_);
    THstmt s(db_);
    s.SetSQL(QStringLiteral("insert into qxgrpusr (grpcode, usrcode) values (:grp, :usr)"));
    s.ParamByName(QStringLiteral("grp")) = g;
    s.ParamByName(QStringLiteral("usr")) = u;
    s.Execute();
    // Without an audit callback, the membership is still written.
    if (audit_) {
        if (fromUser)
            audit_(
                QStringLiteral("SPSPGMAD"),
                QStringLiteral("User ") + u + QStringLiteral(" granted membership to group ") + g);
        else
            audit_(QStringLiteral("SPSGGMAD"),
                   QStringLiteral("User ") + u + QStringLiteral(" added to group ") + g);
    }
    t.Commit();
}
