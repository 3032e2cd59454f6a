// The outgoing pass of the e-mail agent: every pending row of the outgoing
// message queue (qxoutmes) is sent by SMTP through the e-mail system named on
// the row, or to the addressed user's pager through the paging library. A
// row is stamped sent, by its own key, only after the server or the paging
// terminal accepted it; any failure leaves it pending for the next pass.
//
//   TOutgoingMail outgoing(data, report, clock);
//   outgoing.Settings = ReadAgentSettings(data.TChktable);
//   outgoing.Run();
#pragma once

#include <QString>
#include <memory>

#include "agents/mail/agentsettings.h"
#include "agents/mail/mailserver.h"

class TClock;

namespace quenmail {

class TPassReport;
class TSmtpSession;
class Tdata;

class TOutgoingMail {
public:
    TOutgoingMail(Tdata& data, TPassReport& report, const TClock& clock);
    ~TOutgoingMail();

    TNetTimeouts Timeouts;
    TAgentSettings Settings;

    void Run();
    // The steps, on the current row of the queue data set.
    void SendEmail();
    bool LoginSMTPServer();
    void SendPager();

    // Code of the e-mail system last signed into by SMTP.
    QString LastSignedIn;

private:
    // Stamps the row sent; it must change exactly that one row.
    void StampSent(qint64 messageNumber);
    QString QueueText(const char* column);
    qint64 QueueNumber();

    Tdata& data_;
    TPassReport& report_;
    const TClock& clock_;
    std::unique_ptr<TSmtpSession> smtp_;
};

}  // namespace quenmail
