// Where a mail server is reached: the host name of an e-mail system (its
// param1), optionally followed by ":port", checked so that it can only name
// a server, and the time-outs every network step runs under.
//
//   QString url;
//   if (!MailServerUrl("pop3", row.param1, url, why)) Log(why);
//   TPop3Session pop(url, user, password, TNetTimeouts());
#pragma once

#include <QString>

namespace quenmail {

// Time-outs in seconds: connecting and signing in, each reply of the server,
// and a transfer that stalls (less than one byte a second for that long).
struct TNetTimeouts {
    int connectSeconds = 30;
    int replySeconds = 60;
    int stallSeconds = 60;
};

// "scheme://host[:port]/" for a server name such as "mail.example.com",
// "10.0.0.5:2110" or "[::1]:110". Anything else (a user part, a path, blanks,
// control characters, an empty name) is refused with the reason in `why`,
// so a setting can never turn into another request.
bool MailServerUrl(const QString& scheme, const QString& server, QString& url, QString& why);

}  // namespace quenmail
