// The incoming pass of the e-mail agent: for every e-mail system that reads
// incoming mail it signs into the POP3 mailbox and turns each accepted
// message into a call, with its first action, the message text and the
// attachments stored as files linked to the call.
//
// Nothing is lost and nothing is done twice: a message is deleted from the
// mailbox only after its call, action, file rows and files were written and
// committed as one; anything failing before that leaves it on the server for
// the next pass and no call behind. The unique id of the message is stored
// with the call (in the comment of the message-text file row), so a message
// whose call was committed but whose deletion never reached the server is
// recognised at the next pass and only deleted.
//
//   TIncomingMail incoming(data, report, clock);
//   incoming.AttachBase = "/srv/quenrix/";
//   incoming.Run();
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "agents/mail/mailserver.h"

namespace quenmail {

class TAgentClock;
class TPassReport;
class TPop3Session;
class Tdata;
struct TIncomingMessage;
struct TPop3Entry;

class TIncomingMail {
public:
    TIncomingMail(Tdata& data, TPassReport& report, const TAgentClock& clock);
    ~TIncomingMail();

    TNetTimeouts Timeouts;
    // The folder a relative attachment directory is taken from.
    QString AttachBase;

    // Every e-mail system whose incoming use is on, in code order.
    void Run();

    // The steps, on the e-mail system taken from the current row of the
    // e-mail systems data set by SelectSystem.
    void SelectSystem();
    bool LoginPOPServer();
    void ProcessMailbox();
    // Sets ClientCode, DepartmentCode and ContactCode for a sender, making an
    // "UNKNOWN" contact when the address matches none (or is empty).
    void GetUserfromEmail(const QString& address);
    void AssociateFileWithCall(const QString& fileName, const QString& comment, qint64 callNumber);

    QString ClientCode;
    QString DepartmentCode;
    QString ContactCode;

    // The comment of the message-text file row of a call made from a
    // message: it carries the system and the message's unique id.
    static QString TextFileComment(const QString& systemCode, const QByteArray& uniqueId);

    // For tests: called after a message's call was committed and before the
    // message is deleted; and before the closing QUIT.
    std::function<void(qint64 callNumber)> AfterCallCommitted;
    std::function<void()> BeforeQuit;
    TPop3Session* Session() const { return pop_.get(); }

private:
    void ProcessMessage(const TPop3Entry& entry);
    qint64 CallMadeFrom(const QString& textFileComment);
    bool Accepted(const QString& subject) const;
    void InsertCall(qint64 callNumber, const TIncomingMessage& message);
    QString AttachmentDirectory() const;
    void LogError(const QString& text);
    // A text cut to the width the dictionary gives the column.
    QString FitColumn(const QString& table, const QString& column, const QString& value);

    Tdata& data_;
    TPassReport& report_;
    const TAgentClock& clock_;
    std::unique_ptr<TPop3Session> pop_;

    struct TSystem {
        QString code, sysdesc, host, user, password, headertext, attachdir;
        QVariant major, minor, severity, openBy, assignTo;  // null when the row holds none
    };
    TSystem system_;
    QHash<QString, int> widths_;
};

}  // namespace quenmail
