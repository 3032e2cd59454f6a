// The resources a call is about (qxcalres): the call window's resources page
// links a resource to the call with a comment and takes it off again. Every
// writer of these links goes through this pair.
//
//   LinkResourceToCall(db, 1042, "PC01", "The user's laptop");
//   UnlinkResourceFromCall(db, 1042, "PC01");
#pragma once

#include <QString>

class THdbc;

void LinkResourceToCall(THdbc& db, qint64 call, const QString& resourceCode,
                        const QString& comments);
// Takes the resource off the call; a link that is not there changes nothing.
void UnlinkResourceFromCall(THdbc& db, qint64 call, const QString& resourceCode);
