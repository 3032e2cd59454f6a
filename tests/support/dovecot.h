// A private dovecot POP3 server for tests: its own configuration, users and
// maildirs in a temporary folder, listening on 127.0.0.1 at a free port. It
// runs in its own process group, so Stop() ends it and every session at
// once, as a crash or a pulled cable would; Start() again brings it back on
// the same port with the same mailboxes.
//
//   DovecotServer pop;
//   pop.AddUser("help", "pw");
//   pop.Start();
//   pop.Deliver("help", "From: a@b.example\r\nSubject: x\r\n\r\nbody\r\n");
//   EXPECT_EQ(pop.MessageCount("help"), 1);
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class DovecotServer {
public:
    static bool Available();  // the dovecot binary is installed

    DovecotServer();
    ~DovecotServer();
    DovecotServer(const DovecotServer&) = delete;
    DovecotServer& operator=(const DovecotServer&) = delete;

    // Users may be added before or after the start.
    void AddUser(const QString& user, const QString& password);
    void Start();
    void Stop();
    bool Running() const { return pid_ > 0; }
    int Port() const { return port_; }
    QString HostAndPort() const;  // "127.0.0.1:<port>"

    // Puts a message into the user's mailbox (server up or down).
    void Deliver(const QString& user, const QByteArray& message);
    // Messages in the mailbox, read or not.
    int MessageCount(const QString& user) const;
    QString Log() const;

private:
    void WriteConfig();
    QString MailboxDir(const QString& user) const;

    QTemporaryDir dir_;
    QString root_;
    int port_ = 0;
    qint64 pid_ = 0;
    unsigned mailUid_ = 0;
    unsigned mailGid_ = 0;
    int delivered_ = 0;
};
