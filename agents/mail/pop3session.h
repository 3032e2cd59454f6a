// One sign-in to a POP3 mailbox, through libcurl on one connection: the
// listing with sizes, the unique ids, retrieval, deletion and the closing
// QUIT, whose reply is checked (deletions take effect only then). The
// session never connects a second time: a dropped connection ends it, and
// every later step fails.
//
//   TPop3Session pop("pop3://mail.example.com/", user, password, timeouts);
//   pop.Connect();                       // signs in and lists the messages
//   for (const TPop3Entry& m : pop.Messages()) { ... pop.Retrieve(m); pop.Delete(m); }
//   pop.Quit();
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

#include "agents/mail/mailserver.h"

namespace quenmail {

class TCurlSession;

struct TPop3Entry {
    int number = 0;   // message number in this session
    qint64 size = 0;  // size the server lists, in octets with CRLF line ends
    QByteArray uid;   // unique id (UIDL); empty until ReadUniqueIds, or without UIDL
};

class TPop3Session {
public:
    TPop3Session(const QString& url, const QString& user, const QString& password,
                 const TNetTimeouts& timeouts);
    ~TPop3Session();  // a session not ended by Quit commits nothing it did not commit already

    // Signs in and reads the listing (message numbers and sizes).
    void Connect();
    const QList<TPop3Entry>& Messages() const { return messages_; }
    // Reads the unique id of every listed message. False when the server
    // refuses UIDL (an optional command): the ids stay empty, and the
    // session has ended (libcurl says goodbye after a refusal).
    bool ReadUniqueIds();
    // The whole message as the server holds it. A retrieval whose size does
    // not match the listing (a connection cut short) raises an error.
    QByteArray Retrieve(const TPop3Entry& message);
    // Marks the message deleted; the server removes it at Quit.
    void Delete(const TPop3Entry& message);
    // Ends the session with QUIT and checks the server's "+OK".
    void Quit();
    // Ends the connection at once without QUIT, as a crash would: nothing
    // marked deleted is removed.
    void Abandon();
    bool Open() const { return open_; }

private:
    void Command(const QString& command, bool multiLine, const QString& step);

    std::unique_ptr<TCurlSession> curl_;
    QString url_;
    QList<TPop3Entry> messages_;
    bool open_ = false;
};

}  // namespace quenmail
