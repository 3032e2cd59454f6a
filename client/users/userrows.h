// The rows the users and support groups windows browse and edit, and the
// small reads beside them: the support users (qxusers) with their full
// names, a user's group memberships, the support groups (qx_grps) with
// their members, and the major and minor call types a user is associated
// with. Each Prepare sets a window's data set up before it is opened.
//
//   TOEDataSet users(&context.Db());
//   PrepareUsers(users, context);
//   users.Open();
#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "client/users/useraccounts.h"

class THdbc;
class TLoginContext;
class TOEDataSet;

// Every user by code, with "fullname"; a new user joins the groups marked
// for new users in the transaction that writes the user row.
void PrepareUsers(TOEDataSet& rows, const TLoginContext& context);
// The groups of the user in parameter "code", by description ("grpdesc").
void PrepareUserMemberships(TOEDataSet& rows);
// Every group by code; a new group takes no new users until it is marked for them.
void PrepareGroups(TOEDataSet& rows);
// The members of the group in parameter "code", by code, with "fullname".
void PrepareGroupMembers(TOEDataSet& rows, const TLoginContext& context);

// The major call types by code, and the minor types of one major (code, description).
QList<TCodeName> MajorCallTypes(THdbc& db);
QList<TCodeName> MinorCallTypes(THdbc& db, const QString& major);

// A user's full name as a statement expression on qxusers.
QString UserFullName(const TLoginContext& context);
// Audit lines through the login context.
std::function<void(const QString& eventId, const QString& text)> AuditThrough(
    TLoginContext& context);
