// The system log (qxsyslog): one line per event, with its moment and the
// user it happened for. The text travels as a parameter; the moment is
// written as a timestamp literal, the same on every database kind.
//
//   WriteSystemLog(db, clock.Now(), login.UserCode, "User logged out");
#pragma once

class QDateTime;
class QString;
class THdbc;

// Writes one line; a database error passes out.
void WriteSystemLog(THdbc& db, const QDateTime& moment, const QString& userCode,
                    const QString& text);
