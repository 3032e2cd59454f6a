// A message read from a mailbox, taken apart with GMime: the sender's
// address, the subject, the text of the message and its attachments.
//
//   TIncomingMessage m = ParseIncomingMessage(raw);
//   GetUserfromEmail(m.fromAddress);
//   for (const TMailAttachment& a : m.attachments) Store(a.name, a.data);
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace quenmail {

struct TMailAttachment {
    QString name;      // the file name the message gives (decoded), may be empty or unsafe
    QString mimeType;  // e.g. "image/png"
    QByteArray data;   // the decoded content
};

struct TIncomingMessage {
    // The address part of the first mailbox of From; empty when From is
    // missing or holds no address mail could be sent to.
    QString fromAddress;
    QString subject;  // decoded, on one line
    // The readable text: the plain-text parts, or the text of the HTML part
    // when there is no plain one. Line ends are "\n".
    QString bodyText;
    // Every file of the message, in order, those of every alternative form
    // of the text included (the inline images of an HTML text).
    QList<TMailAttachment> attachments;
};

// Never fails: a message GMime cannot take apart becomes one whose text is
// the raw message, with no sender, subject or attachments.
TIncomingMessage ParseIncomingMessage(const QByteArray& raw);

}  // namespace quenmail
