// The incoming pass of the e-mail agent: for every e-mail system that reads
// incoming mail it signs into the POP3 mailbox and turns each accepted
// message into a call, with its first action, the message text and the
// attachments stored as files linked to the call.
//
// Nothing is lost and nothing is done twice. Messages are taken in groups:
// the messages of a group are retrieved and their files written and flushed
// to disk, then the group's calls, actions, file rows and records are
// written in one transaction (all together in a few statements, or, when
// that fails, one message at a time under a savepoint each), and only after
// the commit are the group's messages deleted from the mailbox. Anything failing
// before the commit leaves the messages on the server and no call behind,
// and spends no call number; a message that fails alone is undone alone
// (its files removed) and the rest of its group goes on. The message's
// unique id is recorded with its call (qxmailid), so a message whose call
// was committed but whose deletion never reached the server is recognised
// at the next pass and only deleted. A message that cannot be stored is
// tried at three passes; at the third it becomes a call with the files that
// could be stored, its description naming the others.
//
//   TIncomingMail incoming(data, report, clock);
//   incoming.AttachBase = "/srv/quenrix/";
//   incoming.Run();
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "agents/mail/mailserver.h"

class TClock;
struct TNewCall;

namespace quenmail {

class TPassReport;
class TPop3Session;
class Tdata;
struct TIncomingMessage;
struct TPop3Entry;
struct TWrittenFile;

class TIncomingMail {
public:
    TIncomingMail(Tdata& data, TPassReport& report, const TClock& clock);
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

    // Passes at which a message could not be stored before it becomes a
    // call without its files.
    static constexpr int kFilePasses = 3;

    // Messages taken in one transaction.
    int GroupSize = 20;

    // For tests: called before a group's transaction commits; after a
    // message's call was committed and before the message is deleted; and
    // before the closing QUIT.
    std::function<void()> BeforeGroupCommit;
    std::function<void(qint64 callNumber)> AfterCallCommitted;
    std::function<void()> BeforeQuit;
    TPop3Session* Session() const { return pop_.get(); }

private:
    struct TSender {
        QString client, department, contact;
    };
    struct TGroupItem;

    void OpenSession();
    void ProcessGroup(const QList<TPop3Entry>& entries);
    // Retrieves and parses the group's new messages and writes the
    // attachments of those accepted.
    void ReadGroup(QList<TGroupItem>& items);
    // Writes an accepted message's attachments; false when they could not
    // be stored and the message waits for another pass.
    bool WriteAttachments(TGroupItem& item);
    // The group's senders, calls and records in one transaction.
    void StoreGroup(QList<TGroupItem>& items);
    // The calls of the group, numbered from `first`, written together under
    // one savepoint in a few statements; false when any of them could not
    // be: then nothing of them is left (the text files written for them
    // removed) and each is to be written on its own.
    bool OpenCallsTogether(const QList<TGroupItem*>& calls, qint64 first);
    // One message's call under its own savepoint; false when it was undone.
    bool OpenCallFor(TGroupItem& item, qint64 callNumber);
    // The call's row and the files linked to it, with the text file written
    // and the attachments, or (files false) with none, each named in the
    // description with `why`.
    struct TCallRows;
    TCallRows CallRows(TGroupItem& item, qint64 callNumber, bool files, const QString& why);
    // The call, its files and its message record, one statement each.
    void WriteCall(TGroupItem& item, qint64 callNumber, bool files, const QString& why);
    void DeleteGroup(const QList<TGroupItem>& items);
    // The "UNKNOWN" client and department of new contacts, made when missing.
    void MakeUnknownClient();
    // The contacts of a group's senders not known yet, read together.
    struct TSenderLookup {
        QSet<QString> read;             // addresses in upper case looked up
        QHash<QString, TSender> found;  // of those, the ones with a contact
    };
    TSenderLookup LookUpSenders(const QStringList& addresses);
    // The sender's codes, read or made once a pass.
    TSender SenderFor(const QString& address, const TSenderLookup& lookup);
    // The contact of each address (trimmed, in upper case) that has one.
    QHash<QString, TSender> ReadContacts(const QStringList& keys);
    // A new "UNKNOWN" contact for the address; sets the codes as
    // GetUserfromEmail does.
    void MakeContactFor(const QString& address);
    // Writes an attachment, starting after the names this pass already took.
    TWrittenFile WriteAttachment(const QString& dir, const QString& name, const QByteArray& data);
    // The files of a call opened in the present transaction, numbered from 1.
    void LinkFilesToNewCall(const QList<QPair<QString, QString>>& files, qint64 callNumber);
    bool Accepted(const QString& subject) const;
    // The call a message opens: its row's columns and opening action.
    TNewCall NewCall(qint64 callNumber, const QString& problem, const TSender& sender) const;
    QString AttachmentDirectory() const;
    void LogError(const QString& text);
    // A text cut to the width the data area's dictionary gives the column:
    // nothing is cut in a data area made with the present widths, and one
    // made with narrower columns still takes the row.
    QString FitColumn(const QString& table, const QString& column, const QString& value);

    Tdata& data_;
    TPassReport& report_;
    const TClock& clock_;
    std::unique_ptr<TPop3Session> pop_;

    struct TSystem {
        QString code, sysdesc, host, user, password, headertext, attachdir;
        QVariant major, minor, severity, openBy, assignTo;  // null when the row holds none
    };
    TSystem system_;
    QHash<QString, int> widths_;
    // For the present pass: the first "_n" worth trying per attachment path.
    QHash<QString, int> nextSuffix_;
    // For the present pass: senders by address in upper case; those made in
    // the open transaction are kept only once it commits.
    QHash<QString, TSender> senders_;
    QHash<QString, TSender> newSenders_;
    bool unknownClientChecked_ = false;
    bool recordsChecked_ = false;
};

}  // namespace quenmail
