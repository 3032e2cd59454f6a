// The routines every program uses to change a call's history and SLA
// bookkeeping and to queue outgoing messages. They run on the caller's
// connection and inside the caller's transaction when one is open.
//
//   AddCallAction("OPEN", user, user, callNumber, "Call Opened", db);
//   QueueOutgoingMessage(user, contact, subject, text, "E", db);
//
// Rows are dated by the system clock, or by the caller's clock where one is
// given (to the minute: seconds are always 00).
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class THdbc;
class TOEDataSet;
class TSqlDialect;
class TClock;
struct TQueuedMessage;

// Appends the next numbered action (MAX + 1 within the call) to qxaction,
// dated and completed now; the comment is cut to 80 characters. A number
// taken at the same moment by another program is detected by the table's
// unique key and the next one is tried. refreshSet, when given, is re-read.
void AddCallAction(const QString& actionCode, const QString& personCode, const QString& assignedTo,
                   double callNumber, const QString& comment, THdbc& db,
                   TOEDataSet* refreshSet = nullptr);
void AddCallAction(const QString& actionCode, const QString& personCode, const QString& assignedTo,
                   double callNumber, const QString& comment, THdbc& db, TOEDataSet* refreshSet,
                   const TClock& clock);
// The same, dated and completed at the moment given, as it is (seconds
// included): an action that must not sort before the event it records.
void AddCallActionAt(const QString& actionCode, const QString& personCode,
                     const QString& assignedTo, double callNumber, const QString& comment,
                     THdbc& db, const QDateTime& moment);

// Queues one message in qxoutmes. Method "E" takes the e-mail system and
// address of the user (or else of the contact) and queues nothing without
// them; "P" always queues; any other method queues nothing. The subject is
// cut to 40 characters. A contact is found by its whole key when the
// client is given (contact codes repeat across clients). Returns the
// message number, or 0 when nothing was queued.
double QueueOutgoingMessage(const QString& userCode, const QString& contactCode,
                            const QString& subject, const QString& messageText,
                            const QString& method, THdbc& db,
                            const QString& clientCode = QString());
double QueueOutgoingMessage(const QString& userCode, const QString& contactCode,
                            const QString& subject, const QString& messageText,
                            const QString& method, THdbc& db, const QString& clientCode,
                            const TClock& clock);

// The message QueueOutgoingMessage queues, made but not written; false when
// it queues nothing (a method that queues nothing, or "E" without the
// recipient's e-mail system and address).
bool MakeQueuedMessage(const QString& userCode, const QString& contactCode, const QString& subject,
                       const QString& messageText, const QString& method, THdbc& db,
                       const QString& clientCode, const TClock& clock, TQueuedMessage& message);
// Writes a made message with the next free message number and returns it.
qint64 InsertQueuedMessage(THdbc& db, const TQueuedMessage& message);

// Charges ("ADD") or gives back ("REMOVE") one incident and the call's total
// action cost on the call's SLAs (slaNumber 0), or on slaNumber alone.
void UpdateSlaBalance(const QString& operation, THdbc& db, double callNumber, double slaNumber);

// The condition an SLA header (qxslahed) meets to cover a call opened on the
// day given as the parameter :day (that day's midnight): the day within
// datefrom and dateto extended by gracedays, and incidents and cost left
// (grace included) unless unlimited; null numbers count as 0.
QString SlaCoversDayCondition(const TSqlDialect& dialect);

// After a call changed: drops the SLA links that no longer cover it and returns
// one notice per link removed, for the user to be told.
QStringList RecheckCallSlas(TOEDataSet& call, THdbc& db, const TSqlDialect& dialect);
