// Notification e-mail composed with GMime: From and Reply-To the e-mail
// system's return address, one recipient, the subject and a plain-text body.
// Line breaks in subjects and addresses are dropped, and text beyond ASCII is
// encoded in headers and body as MIME says. The result has CRLF line ends.
//
//   TMailbox to;
//   if (!ParseMailbox(row.email_adr, to, why)) Log(why);
//   QByteArray data = ComposeNotification(from, to, subject, text, now);
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace quenmail {

struct TMailbox {
    QString name;         // display name, may be empty
    QString address;      // as written ("user@bücher.example")
    QByteArray envelope;  // ASCII form for the SMTP envelope ("user@xn--bcher-kva.example")
};

// One mailbox, "user@example.com" or "Name <user@example.com>", after line
// breaks are removed. False, with the reason, for anything else: no address,
// several, a group, or one that cannot travel in an SMTP envelope.
bool ParseMailbox(const QString& text, TMailbox& mailbox, QString& why);

// messageId: the Message-Id without angle brackets ("id@domain"); empty: a
// new one is made up.
QByteArray ComposeNotification(const TMailbox& from, const TMailbox& to, const QString& subject,
                               const QString& text, const QDateTime& date,
                               const QByteArray& messageId = QByteArray());

// The Message-Id of a queued message, the same every time the row is sent:
// made from the data area and the row's number, at the sender's domain. A
// message sent again after the agent died before stamping it carries the id
// of the first sending, so a mail client shows it once.
QByteArray QueuedMessageId(const QString& dataArea, qint64 messageNumber, const TMailbox& from);

}  // namespace quenmail
