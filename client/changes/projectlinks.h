// Calls and change projects: a call is linked to one project at most
// (qxcalls.cmnumber; a call with 0 or none is linked to none). A call may be
// linked from the project's side, or from the call's side, where the
// settings row's calls_cmop "B" closes the open call as it is linked; a link
// is removed by setting the number to 0. A project that calls are linked
// to is not deleted.
//
//   LinkCall(db, 100, 12);
//   if (LinkCallFromCall(db, {100, 12, "ADMIN", now}).Closed) ...
//   UnlinkCall(db, 100);
#pragma once

#include <QDateTime>
#include <QString>
#include <stdexcept>

class THdbc;
class TLoginContext;

// The call window's change-management commands, allowed by the rights the
// project window asks for the same work: the window itself ("CMPJDT") and
// adding a project, linking a call to a project or removing a call's link.
enum class TCallProjectCommand { Promote, Link, Unlink };
bool CallProjectCommandAllowed(const TLoginContext& context, TCallProjectCommand command);

// "Link Call to Change Management Project 12?"
QString LinkQuestion(double projectNumber);
// The audit lines of the project windows.
QString ActionAddedText(const QString& actionType, double projectNumber);
QString ActionEditedText(const QString& actionType, double projectNumber);
QString CallLinkedText(double callNumber, double projectNumber);
// A number as the texts show it, without decimals.
QString WholeNumber(double number);

// Links the call to the project (moving it from any other).
void LinkCall(THdbc& db, double callNumber, double projectNumber);
// The project the call is linked to, 0 for none.
double CallProject(THdbc& db, double callNumber);
void UnlinkCall(THdbc& db, double callNumber);

struct TCallLink {
    double CallNumber = 0;
    double ProjectNumber = 0;
    QString UserCode;
    QDateTime Moment;
};
struct TCallLinkOutcome {
    bool Closed = false;  // the call was closed as it was linked
};
// Links the call from its own side; under calls_cmop "B" an open call is
// closed with "Call Linked to CM Project" in the same transaction. Raises
// what refused it (nothing is written then).
TCallLinkOutcome LinkCallFromCall(THdbc& db, const TCallLink& link);

// A project still linked to calls cannot be deleted.
class EProjectLinked : public std::runtime_error {
public:
    explicit EProjectLinked(int calls);
};
int LinkedCallCount(THdbc& db, double projectNumber);
// Raises EProjectLinked when calls are linked to the project.
void CheckProjectDeletable(THdbc& db, double projectNumber);
