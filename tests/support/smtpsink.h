// An SMTP server for tests that keeps what it receives: the Python aiosmtpd
// sink (smtp_sink.py) on a free port of 127.0.0.1. It can be told to refuse
// every recipient with 550.
//
//   SmtpSink smtp;
//   smtp.Start();
//   ... send to smtp.HostAndPort() ...
//   ASSERT_EQ(smtp.Messages().size(), 1);
//   EXPECT_EQ(smtp.Messages()[0].to, QStringList{"user@example.com"});
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class SmtpSink {
public:
    static bool Available();  // python3 with aiosmtpd

    SmtpSink();
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    void Start();
    void Stop();
    int Port() const { return port_; }
    QString HostAndPort() const;

    // While on, every recipient is answered "550 5.1.1 Mailbox unavailable".
    void Refuse(bool on);

    struct Received {
        QString from;
        QStringList to;
        QByteArray data;  // as received (dot-stuffing undone)
    };
    QList<Received> Messages() const;

private:
    QTemporaryDir dir_;
    int port_ = 0;
    qint64 pid_ = 0;
};
