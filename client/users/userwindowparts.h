// What the users and the support groups windows set up alike: the record
// navigator of the window's rows, the vertical Insert/Delete navigator of
// the membership rows, the code lookups of an email system and of a user,
// a user's full name as a statement expression, and audit lines through the
// login context.
#pragma once

#include <QString>
#include <functional>

class QWidget;
class TDataSource;
class THKWDBReference;
class TLoginContext;
class Tswdbnavigator;

// The window's own rows: rights, audit, record locks, dictionary checks and
// the close question; Refresh hidden. `onInsert` replaces the navigator's
// own Insert of the member navigator.
void SetUpAccountNavigator(Tswdbnavigator* nav, QWidget* owner, TDataSource* source,
                           const QString& eventKey, QWidget* code, QWidget* editFocus);
void SetUpMembershipNavigator(Tswdbnavigator* nav, QWidget* owner, TDataSource* source,
                              const QString& eventKey, const QString& displayColumn,
                              std::function<void()> onInsert);

// A lookup bound to `field` of the source's data set: on qx_email
// ("Code" and `descriptionTitle`), or on qxusers (code and full name).
void SetUpEmailLookup(THKWDBReference* lookup, TLoginContext& context, TDataSource* source,
                      const QString& field, const QString& descriptionTitle);
void SetUpUserLookup(THKWDBReference* lookup, TLoginContext& context, TDataSource* source,
                     const QString& field, const QString& nameTitle, bool allowTyping);

QString UserFullName(const TLoginContext& context);
std::function<void(const QString& eventId, const QString& text)> AuditThrough(
    TLoginContext& context);
