// Closing a call: the one way a call's status becomes "C". The close stores
// the resolution, the close date and status "C", records the closing action,
// charges the call's SLAs one incident and the call's action cost, queues
// the closure e-mail to the call's contact when asked and adds the chosen
// knowledge-base rows. Everything is written in one transaction (the
// caller's, when one is open): a refused or failed close writes nothing, and
// a call that is no longer open is never closed again.
//
//   TCloseCallRequest r;
//   r.CallNumber = 1000;
//   r.UserCode = "ADMIN";
//   r.Resolution = "Replaced the roller";
//   r.DateClose = clock.Now();
//   CloseCall(db, r);   // throws ECloseCall or EOdbcError
//
// An unattended close (no mail, no knowledge base) only changes the comment:
//   r.ActionComment = "Call Closed by Escalation Agent";
#pragma once

#include <QDateTime>
#include <QString>
#include <stdexcept>

class THdbc;

// A close refused for its input or for the state of the call; the message is
// meant for the user, Part() names the input it is about.
class ECloseCall : public std::runtime_error {
public:
    enum class TPart { Call, DateClose, Resolution, ProblemCode, ResolutionCode };
    explicit ECloseCall(const QString& message, TPart part = TPart::Call);
    QString Message() const { return message_; }
    TPart Part() const { return part_; }

private:
    QString message_;
    TPart part_;
};

// A problem (qxstdprb) or resolution (qxrslhed) added to the knowledge base
// with the close.
struct TKnowledgeBaseEntry {
    bool Add = false;
    // A new random code is drawn; otherwise Code is the user's, which must be
    // given and new.
    bool DrawCode = false;
    QString Code;
    QString Description;
};

struct TCloseCallRequest {
    double CallNumber = 0;
    // The closing action's person and assignee.
    QString UserCode;
    // Stored as the call's resolution; must not be blank unless an unattended
    // close allows it (the escalation agent closes with its action's text).
    QString Resolution;
    bool AllowBlankResolution = false;
    // Stored to the minute; an invalid date-time is a blank date, refused.
    QDateTime DateClose;
    // The closing action's comment, and when the action is dated (invalid:
    // now).
    QString ActionComment = QStringLiteral("Call Closed");
    QDateTime ActionMoment;
    // Queue "Call Closure Notification" with this text to the call's contact;
    // nothing is queued for a contact whose e-mail system makes no closure
    // mail or who has no address.
    bool QueueClosureMail = false;
    QString ClosureMailText;
    // The problem is stored with the call's major and minor type; with both
    // added, the two are linked (confidence 100).
    TKnowledgeBaseEntry Problem;
    TKnowledgeBaseEntry KnownResolution;
};

// Refuses a request whose close date is blank or whose resolution is blank
// where that is not allowed (ECloseCall); returns the close date-time as it
// is stored, to the minute.
QDateTime CheckedCloseMoment(const TCloseCallRequest& request);
// What a close of a call that is not open, or does not exist, throws.
ECloseCall CallNotOpen(qint64 callNumber, bool exists);

// Closes the call. Throws ECloseCall when the request is refused or the call
// is not open (or does not exist), EOdbcError on a database error; nothing is
// written then. Runs inside the caller's transaction when one is open.
void CloseCall(THdbc& db, const TCloseCallRequest& request);
