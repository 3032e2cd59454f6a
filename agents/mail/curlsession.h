// One libcurl easy handle with the settings every mail session shares: the
// three time-outs, no signals, only the one protocol, the server's reply
// lines captured, and errors raised as EMailError with the server's last
// reply. The account password is handed to libcurl only and never appears
// in an error text.
//
//   TCurlSession s("pop3", timeouts);
//   s.SetUrl("pop3://host/"); s.SetLogin(user, password);
//   s.Perform("LIST");
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "agents/mail/mailserver.h"

typedef void CURL;

namespace quenmail {

class TCurlSession {
public:
    TCurlSession(const char* protocol, const TNetTimeouts& timeouts);
    ~TCurlSession();  // ends the connection as libcurl does (QUIT when it is open)
    TCurlSession(const TCurlSession&) = delete;
    TCurlSession& operator=(const TCurlSession&) = delete;

    CURL* Handle() const { return curl_; }
    void SetUrl(const QString& url);
    void SetLogin(const QString& user, const QString& password);

    // Runs the transfer set up on the handle. `step` names it in an error.
    // The body received is in Body(), the server's reply lines in Replies().
    void Perform(const QString& step);
    QByteArray& Body() { return body_; }
    const QList<QByteArray>& Replies() const { return replies_; }
    QByteArray LastReply() const { return replies_.isEmpty() ? QByteArray() : replies_.last(); }

    // Once set, libcurl may open no further connection for this handle: a
    // dropped connection ends the session instead of being replaced by a
    // new one behind the caller's back.
    void ForbidNewConnections() { forbidNewConnections_ = true; }
    // Shuts the connection down at once, without any goodbye to the server.
    void DropConnection();

private:
    struct Callbacks;
    friend struct Callbacks;

    CURL* curl_ = nullptr;
    QByteArray body_;
    QList<QByteArray> replies_;
    QByteArray url_;
    QByteArray user_;
    QByteArray password_;
    char errorText_[256] = {0};
    bool forbidNewConnections_ = false;
};

// Initialises libcurl once per process.
void EnsureCurl();

}  // namespace quenmail
