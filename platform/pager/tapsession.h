// The alphanumeric paging protocol (TAP) once the modem is connected: log on
// to the paging terminal, send pages, log off.
//
//   TTapSession tap(line, limit);
//   TPageOutcome o = tap.LogOn(password);
//   if (o.Ok()) o = tap.Send(TapBlock(id, message));
//   if (tap.InSession()) tap.LogOff();
//   HangUp(line, tap.CarrierGone());
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>

#include "platform/pager/pageoutcome.h"

namespace pager {

class TPagerLine;

class TTapSession {
public:
    // Every wait ends at `limit` at the latest, besides its own time-out.
    TTapSession(TPagerLine& line, const QDeadlineTimer& limit) : line_(line), limit_(limit) {}

    // Sends CR every 2 seconds (3 times at most) until the terminal asks
    // "ID=", then ESC "PG1", the password and CR. The terminal accepts (ACK),
    // asks again (NAK: the log-on is sent again, 3 times in all) or refuses
    // (ESC EOT); then it gives the go-ahead, ESC "[p". Informative lines
    // between ("110 1.8") are skipped.
    TPageOutcome LogOn(const QByteArray& password);

    // Sends one block and waits for its reply: ACK accepted; NAK, the block
    // is sent again (3 times more at most); RS refused; ESC EOT the terminal
    // ends the call. The wait grows with the time the block takes on the line.
    TPageOutcome Send(const QByteArray& block);

    // EOT CR, then waits (10 seconds at most) for the terminal's ESC EOT.
    void LogOff();

    // Logged on and the terminal still listening: LogOff() is due.
    bool InSession() const { return inSession_; }
    // The modem reported NO CARRIER: the call has ended already.
    bool CarrierGone() const { return carrierGone_; }

private:
    enum class Reply { Ack, Nak, Refused, Disconnect, GoAhead, TimedOut, Lost };
    Reply NextReply(const QDeadlineTimer& until);
    TPageOutcome Failure(Reply reply, const QString& silentText);

    TPagerLine& line_;
    QDeadlineTimer limit_;
    bool inSession_ = false;
    bool carrierGone_ = false;
};

}  // namespace pager
