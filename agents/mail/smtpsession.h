// A connection to an SMTP server through libcurl, kept open for the messages
// of one e-mail system. Messages go out as CRLF text through a read callback
// with no upload size given (with a size, libcurl can cut a message short
// and still report success). Sending raises EMailError unless the server
// accepted the message.
//
//   TSmtpSession smtp("smtp://mail.example.com/", timeouts);
//   smtp.Connect();
//   smtp.Send("helpdesk@example.com", "user@example.com", ComposedMessage);
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "agents/mail/mailserver.h"

namespace quenmail {

class TCurlSession;

class TSmtpSession {
public:
    TSmtpSession(const QString& url, const TNetTimeouts& timeouts);
    ~TSmtpSession();  // says QUIT when the connection is open

    // Connects and greets the server (a NOOP that must be answered).
    void Connect();
    // One message to one recipient; the addresses are bare ASCII mailboxes.
    void Send(const QByteArray& sender, const QByteArray& recipient, const QByteArray& crlfMessage);

private:
    struct Upload;
    std::unique_ptr<TCurlSession> curl_;
    QString url_;
};

}  // namespace quenmail
