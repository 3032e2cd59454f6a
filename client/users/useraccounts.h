// TUserAccounts: the rules of keeping support users and their group
// memberships, without any widget: the password boxes, who may change an
// administrator, which accounts may be deleted or edited, the groups a new
// user joins, and deletes that take the rows hanging on a user or a group.
//
//   TUserAccounts accounts(db, context.UserCode, context.IsAdmin, audit);
//   accounts.CheckDelete(code, lckfile);                  // raises when refused
//   std::optional<QString> digest = accounts.CheckSave(save);
//   accounts.DeleteUser(code, [&] { rules.DeleteRecord(); });
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class THdbc;

// One row offered by a picker.
struct TCodeName {
    QString code;
    QString name;
};

// What a save of a user row brings along.
struct TUserSave {
    bool inserting = false;
    QString code;
    bool makeAdmin = false;  // "Has Admin Rights" as it is about to be stored
    QString password;        // the two password boxes
    QString verify;
    bool passwordTyped = false;  // either box was changed
};

class TUserAccounts {
public:
    using TAudit = std::function<void(const QString& eventId, const QString& text)>;

    // `userCode` and `isAdmin`: the user at work.
    TUserAccounts(THdbc& db, const QString& userCode, bool isAdmin, TAudit audit = {});

    // Raises TRecordRuleError when the user at work may not delete, or edit,
    // the account `code` whose login lock is `lockSpec`.
    void CheckDelete(const QString& code, const QString& lockSpec);
    void CheckEdit(const QString& lockSpec);

    // The checks of a save: only an administrator gives or takes "Has Admin
    // Rights" or sets an administrator's password; the two boxes must agree.
    // Returns the digest to store in `password`, or nothing when the stored
    // one stays (no box typed in, and the row already has a digest).
    std::optional<QString> CheckSave(const TUserSave& save);

    // Makes a new user a member of every group marked for new users; run in
    // the transaction that writes the user row, so that a membership that
    // cannot be written refuses the user as a whole.
    static void JoinDefaultGroups(THdbc& db, const QString& userCode);

    // Deletes a user: the memberships, then `deleteRow` (the row with what the
    // dictionary takes along), all in one transaction.
    void DeleteUser(const QString& code, const std::function<void()>& deleteRow);
    // Deletes a group: its rights, then `deleteRow`, in one transaction.
    void DeleteGroup(const QString& code, const std::function<void()>& deleteRow);

    // Groups the user is not in (by description), and users not in the group
    // (by surname, with their full names).
    QList<TCodeName> GroupsWithout(const QString& userCode);
    QList<TCodeName> UsersOutside(const QString& groupCode, const QString& fullNameExpression);
    // A membership with its audit line: "SPSPGMAD" when made from the users
    // window, else "SPSGGMAD".
    void AddMembership(const QString& groupCode, const QString& userCode, bool fromUser);

private:
    bool StoredIsAdmin(const QString& code, bool* exists = nullptr);

    THdbc& db_;
    QString userCode_;
    bool isAdmin_;
    TAudit audit_;
};
