// The outgoing pass of the e-mail agent: every pending row of the outgoing
// message queue (qxoutmes) is sent by SMTP through the e-mail system named on
// the row, or to the addressed user's pager through the paging library. A
// row is stamped sent, by its own key, only after the server or the paging
// terminal accepted it; any failure leaves it pending for the next pass.
// The rows sent are stamped in groups, one transaction per group. A message
// is sent at least once: one that went out before the agent died unstamped
// goes out again at the next pass, with the same Message-Id (made from the
// data area and the row's number), so a mail client shows it once.
//
//   TOutgoingMail outgoing(data, report, clock);
//   outgoing.Settings = ReadAgentSettings(data.TChktable);
//   outgoing.Run();
#pragma once

#include <QList>
#include <QString>
#include <functional>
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

    // Rows sent before their stamps are written together.
    int GroupSize = 20;
    // For tests: called with the rows sent before their stamps are written.
    std::function<void(const QList<qint64>& messageNumbers)> BeforeStamping;

private:
    // Notes a row sent; its stamp is written with its group.
    void Sent(qint64 messageNumber);
    // Stamps the rows sent so far in one transaction; a stamp that would not
    // change exactly its one row is undone alone and logged.
    void StampSent();
    QString DataArea();
    QString QueueText(const char* column);
    qint64 QueueNumber();

    Tdata& data_;
    TPassReport& report_;
    const TClock& clock_;
    std::unique_ptr<TSmtpSession> smtp_;
    QList<qint64> sent_;
    QString dataArea_;
};

}  // namespace quenmail
