// What the users and the support groups windows set up alike: the vertical
// Insert/Delete navigator of the membership rows, and the code lookups of an
// email system and of a user.
#pragma once

#include <QString>
#include <functional>

#include "framework/navigator/widgets/navigatorsetup.h"

class THKWDBReference;
class TLoginContext;

// Membership rows: Insert and Delete only, upright, audited, locked and
// guarded by the user's rights.
TNavigatorSetup MembershipNavigator(const QString& eventKey);
// The navigator's Insert runs `onInsert` (a picker) instead of adding a row;
// what it raises is reported over `window`.
void InsertThrough(Tswdbnavigator* nav, QWidget* window, std::function<void()> onInsert);

// A lookup bound to `field` of the source's data set: on qx_email
// ("Code" and `descriptionTitle`), or on qxusers (code and full name).
void SetUpEmailLookup(THKWDBReference* lookup, TLoginContext& context, TDataSource* source,
                      const QString& field, const QString& descriptionTitle);
void SetUpUserLookup(THKWDBReference* lookup, TLoginContext& context, TDataSource* source,
                     const QString& field, const QString& nameTitle, bool allowTyping);
