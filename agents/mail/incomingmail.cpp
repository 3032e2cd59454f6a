/*
 * Turns POP3 mailbox messages into calls. Run logs into each e-mail system marked for incoming
 * mail, and ProcessMailbox splits that system's messages into groups. Each group is identified by
 * unique id or content (ProcessGroup), retrieved and parsed with attachments written before any
 * transaction (ReadGroup), opened as calls in one transaction (StoreGroup) and deleted from the
 * server once recorded (DeleteGroup). Senders map to contacts, and unknown senders get new
 * contacts under the UNKNOWN client. A message that cannot be stored stays on the server until its
 * last try, when it becomes a call without the failed files.
 */
#include "agents/mail/incomingmail.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <exception>

#include "agents/mail/incomingmessage.h"
#include "agents/mail/maildata.h"
#include "agents/mail/mailerror.h"
#include "agents/mail/mailfiles.h"
#include "agents/mail/messagerecords.h"
#include "agents/mail/messagetext.h"
#include "agents/mail/passreport.h"
#include "agents/mail/pop3session.h"
#include "agents/mail/savepoint.h"
#include "framework/app/clock.h"
#include "framework/calls/callopening.h"
#include "framework/calls/callroutines.h"
#include "framework/sql/counters.h"
#include "framework/sql/hkw_lib.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/multirowinsert.h"
#include "platform/odbc/selectvalue.h"

namespace quenmail {

namespace {

constexpr int kNumberTries = 20;
const QString kUnknown = QStringLiteral("UNKNOWN");

bool Exists(THdbc& db, const QString& sql, const QVariantMap& params) {
    return SelectValue(db, sql, params).isValid();
}

// The current moment to the minute, as the system writes times.
QDateTime ToTheMinute(const QDateTime& t) {
    // Seconds and milliseconds are dropped, so 09:30:47.120 becomes 09:30:00.
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()));
}

void RemoveFiles(const QStringList& paths) {
    // The result of unlink is not checked, so a file already gone is passed over.
    for (const QString& p : paths) ::unlink(QFile::encodeName(p).constData());
}

}  // namespace

TIncomingMail::TIncomingMail(Tdata& data, TPassReport& report, const TClock& clock)
    : data_(data), report_(report), clock_(clock) {}

TIncomingMail::~TIncomingMail() = default;

// Every read error is both logged and counted.
void TIncomingMail::LogError(const QString& text) {
    report_.Log(text);
    report_.CountReadError();
}

void TIncomingMail::Run() {
    // The message-record table is checked once per object, at its first Run.
    if (!recordsChecked_) {
        EnsureMessageRecords(data_.Hdbc1, TSqlDialect::ForKind(data_.DatabaseKind()));
        recordsChecked_ = true;
    }
    TOEDataSet& systems = data_.TEmailSystems;
    // E-mail systems edited since the last pass take effect now.
    if (systems.Active())
        systems.Refresh();
    else
        systems.Open();
    for (systems.First(); !systems.Eof(); systems.Next()) {
        // Only systems whose doincoming is "T" after trimming are read; any other value skips the
        // system.
        if (systems.FieldByName(QStringLiteral("doincoming")).AsString().trimmed() !=
            QLatin1String("T"))
            continue;
        SelectSystem();
        // A failed login is logged and counted inside LoginPOPServer, and the loop goes on to the
        // next system.
        if (LoginPOPServer()) ProcessMailbox();
    }
}

void TIncomingMail::SelectSystem() {
    TOEDataSet& s = data_.TEmailSystems;
    auto text = [&](const char* column) {
        return s.FieldByName(QString::fromLatin1(column)).AsString();
    };
    auto orNull = [&](const char* column) {
        TField& f = s.FieldByName(QString::fromLatin1(column));
        // A null default gives an invalid QVariant rather than empty text.
        return f.IsNull() ? QVariant() : QVariant(f.AsString());
    };
    // Reset first so no value of the previous system carries over. The password alone is taken
    // untrimmed, spaces included.
    system_ = TSystem();
    system_.code = text("code").trimmed();
    system_.sysdesc = text("sysdesc").trimmed();
    system_.host = text("param1").trimmed();
    system_.user = text("userid").trimmed();
    system_.password = text("password");
    system_.headertext = text("headertext").trimmed();
    system_.attachdir = text("attachdir").trimmed();
    system_.major = orNull("def_major");
    system_.minor = orNull("def_minor");
    system_.severity = orNull("def_sever");
    system_.openBy = orNull("def_openby");
    system_.assignTo = orNull("def_assign");
}

void TIncomingMail::OpenSession() {
    QString url, why;
    // A host that cannot be made into a URL throws EMailError, which is handled like a failed
    // login.
    if (!MailServerUrl(QStringLiteral("pop3"), system_.host, url, why)) throw EMailError(why);
    pop_ = std::make_unique<TPop3Session>(url, system_.user, system_.password, Timeouts);
    pop_->Connect();
}

bool TIncomingMail::LoginPOPServer() {
    report_.ShowStatus(QStringLiteral("Signing into POP Server"));
    try {
        OpenSession();
        return true;
    } catch (const EMailError& e) {
        // The half-opened session is dropped so no later step uses it.
        pop_.reset();
        report_.Log(QStringLiteral("Email agent error - ") + e.Message());
        report_.ShowStatus(
            QStringLiteral("Could not log into POP Server - check username/password/hostname"));
        report_.CountReadError();
        return false;
    }
}

// Carries one message through the phases of a group: identified, retrieved and parsed, files
// written, call opened, then deleted from the server.
struct TIncomingMail::TGroupItem {
    TPop3Entry entry;
    QByteArray raw;
    QString id;
    TMessageRecord record;
    bool read = false;  // retrieved and parsed
    TIncomingMessage message;
    bool accepted = false;
    TSender sender;
    bool lastTry = false;
    bool haveDir = false;
    // Attachments written before the transaction: path and given name.
    QList<QPair<QString, QString>> attachments;
    QStringList missingAttachments;
    QStringList written;  // every file written for the message
    struct TMissing {
        QString name, why;  // why: empty when there was no directory to store into
        bool text = false;
    };
    QList<TMissing> missing;  // of the call made
    qint64 call = 0;
    bool failed = false;  // a pass that could not store the message
};

void TIncomingMail::ProcessMailbox() {
    report_.ShowStatus(QStringLiteral("Retrieving messages"));
    // Suffix counters, the sender cache and the UNKNOWN-client check are per mailbox, so each pass
    // reads contacts again.
    nextSuffix_.clear();
    senders_.clear();
    unknownClientChecked_ = false;
    std::exception_ptr failure;
    try {
        if (!pop_->Messages().isEmpty() && !pop_->ReadUniqueIds()) {
            // A server without UIDL (an optional command): the refusal may
            // have ended the session, so the mailbox is opened again (nothing
            // was deleted yet) and its messages are known by their content.
            pop_.reset();
            OpenSession();
        }
        const QList<TPop3Entry> messages = pop_->Messages();
        // A GroupSize below 1 counts as 1. Example: 45 messages with GroupSize 20 go in groups of
        // 20, 20 and 5.
        const int group = std::max(GroupSize, 1);
        // Groups stop once the session has closed; the rest are left for the next pass.
        for (qsizetype at = 0; at < messages.size() && pop_->Open(); at += group)
            ProcessGroup(messages.mid(at, group));
    } catch (const EMailError& e) {
        // A mail error ends the pass for this mailbox only: it is logged and counted, not thrown
        // on.
        LogError(QStringLiteral("Email agent error - ") + e.Message());
    } catch (...) {
        // A database failure ends the pass; the deletions of the calls
        // already stored are still committed by the QUIT below.
        failure = std::current_exception();
    }
    report_.ShowStatus(QStringLiteral("Disconnecting from POP Server"));
    // BeforeQuit runs only on an open session, and Open is checked again after it.
    if (pop_ && pop_->Open()) {
        if (BeforeQuit) BeforeQuit();
        try {
            if (pop_->Open()) pop_->Quit();
        } catch (const EMailError& e) {
            LogError(QStringLiteral("Email agent error - ") + e.Message());
        }
    }
    pop_.reset();
    report_.ShowStatus(QString());
    // The failure is rethrown only once the session is closed and the status cleared.
    if (failure) std::rethrow_exception(failure);
}

bool TIncomingMail::Accepted(const QString& subject) const {
    // An empty header text accepts every message. Otherwise the test is a case-blind substring
    // match, so "support" accepts "RE: Support request".
    if (system_.headertext.isEmpty()) return true;
    return subject.toUpper().contains(system_.headertext.toUpper());
}

QString TIncomingMail::AttachmentDirectory() const {
    QString dir = system_.attachdir;
    if (dir.isEmpty()) return QString();
    // A relative directory is taken under AttachBase when that is set, so "mail" with base
    // "/srv/q" gives "/srv/q/mail".
    if (QDir::isRelativePath(dir) && !AttachBase.isEmpty()) dir = QDir(AttachBase).filePath(dir);
    return dir;
}

void TIncomingMail::ProcessGroup(const QList<TPop3Entry>& entries) {
    QList<TGroupItem> items;
    QStringList ids;
    for (const TPop3Entry& entry : entries) {
        if (!pop_->Open()) break;
        TGroupItem item;
        item.entry = entry;
        try {
            // Without a unique id the message is known by its content.
            if (entry.uid.isEmpty()) item.raw = pop_->Retrieve(entry);
        } catch (const EMailError& e) {
            LogError(QStringLiteral("Email agent error - ") + e.Message());
            // A message that cannot be retrieved is left out of the group and stays on the server.
            continue;
        }
        item.id = MessageIdFor(entry.uid, item.raw);
        ids << item.id;
        items.append(std::move(item));
    }
    // Records for the whole group come in one read; an id without a record gets a
    // default-constructed TMessageRecord.
    const QHash<QString, TMessageRecord> records =
        ReadMessageRecords(data_.Hdbc1, system_.code, ids);
    for (TGroupItem& item : items) item.record = records.value(item.id);
    ReadGroup(items);
    StoreGroup(items);
    // Failed passes are counted only after StoreGroup returns, so a group whose transaction throws
    // counts none.
    for (const TGroupItem& item : items)
        if (item.failed) CountFailedPass(data_.Hdbc1, system_.code, item.id);
    // Deletion comes after the commit, so a message leaves the server only once its call is
    // stored.
    DeleteGroup(items);
}

void TIncomingMail::ReadGroup(QList<TGroupItem>& items) {
    for (TGroupItem& item : items) {
        // Already a call: a pass ended after the commit and before the server
        // removed the message. Only the deletion is left to do.
        if (item.record.callNumber || !pop_->Open()) continue;
        try {
            if (item.raw.isNull()) item.raw = pop_->Retrieve(item.entry);
        } catch (const EMailError& e) {
            LogError(QStringLiteral("Email agent error - ") + e.Message());
            continue;
        }
        item.message = ParseIncomingMessage(item.raw);
        // The raw message is released once it is parsed.
        item.raw = QByteArray();
        item.read = true;
        item.accepted = Accepted(item.message.subject);
        // Example: with failedPasses 2 and kFilePasses 3, 2 + 1 >= 3 makes this pass the last try.
        item.lastTry = item.record.failedPasses + 1 >= kFilePasses;
        // A message whose subject is not accepted gets no files and no call, so it is never
        // deleted; its sender still becomes a contact.
        if (item.accepted && !WriteAttachments(item)) item.failed = true;
    }
}

bool TIncomingMail::WriteAttachments(TGroupItem& item) {
    const QString dir = AttachmentDirectory();
    // The directory must exist; an empty or missing one leaves haveDir false.
    item.haveDir = !dir.isEmpty() && QFileInfo(dir).isDir();
    if (!item.haveDir) {
        LogError(QStringLiteral("Email agent error saving email body text - no attachment "
                                "directory \"%1\"")
                     .arg(dir));
        // Before the last try, the whole message fails this pass. At the last try, its attachments
        // are listed as missing with no reason, since this line has already logged one.
        if (!item.lastTry) return false;
    }
    // The attachments are written before the group's transaction, so that
    // no other program waits for a call number while they are.
    for (const TMailAttachment& a : item.message.attachments) {
        // SafeFileName gives the name to store, from the attachment's name and MIME type.
        const QString name = SafeFileName(a.name, a.mimeType);
        if (!item.haveDir) {
            item.missing.append({name, QString(), false});
            continue;
        }
        try {
            const TWrittenFile f = WriteAttachment(dir, name, a.data);
            item.written << f.path;
            item.attachments.append({f.path, name});
        } catch (const EMailError& e) {
            // Before the last try, one failed attachment removes every file already written for
            // the message and fails it. At the last try, the attachment is only listed as missing.
            if (!item.lastTry) {
                RemoveFiles(item.written);
                item.written.clear();
                item.attachments.clear();
                LogError(QStringLiteral("Email agent error saving email attachment - ") +
                         e.Message());
                return false;
            }
            item.missing.append({name, e.Message(), false});
        }
    }
    return true;
}

void TIncomingMail::StoreGroup(QList<TGroupItem>& items) {
    bool anyRead = false;
    for (const TGroupItem& item : items) anyRead = anyRead || item.read;
    // A group in which nothing was read opens no transaction.
    if (!anyRead) return;
    THdbc& db = data_.Hdbc1;
    // newSenders_ gathers the contacts of this transaction. They join senders_ only after the
    // commit, so a rollback leaves no cached contact that is missing from the database.
    newSenders_.clear();
    try {
        TTransaction t(db);
        // Every sender becomes a contact, accepted or not; but a message
        // without a sender that stays in the mailbox would make a new
        // nameless contact at every pass.
        const auto hasSender = [](const TGroupItem& item) {
            return item.read && (item.accepted || !item.message.fromAddress.isEmpty());
        };
        QStringList addresses;
        for (const TGroupItem& item : items)
            if (hasSender(item)) addresses << item.message.fromAddress;
        // One lookup covers every sender address of the group.
        const TSenderLookup lookup = LookUpSenders(addresses);
        for (TGroupItem& item : items)
            if (hasSender(item)) item.sender = SenderFor(item.message.fromAddress, lookup);
        QList<TGroupItem*> calls;
        for (TGroupItem& item : items)
            if (item.read && item.accepted && !item.failed) calls.append(&item);
        if (!calls.isEmpty()) {
            // The numbers are taken inside the transaction: a message that
            // fails gives its number to the next, and a group that fails
            // gives them all back.
            const qint64 first = data_.NextSerialNo(QStringLiteral("l_callno"));
            qint64 next = first;
            // All calls are first written together. If that fails, each is written on its own and
            // only the successful ones take a number.
            if (OpenCallsTogether(calls, first)) {
                next += calls.size();
            } else {
                for (TGroupItem* item : calls)
                    if (OpenCallFor(*item, next)) ++next;
            }
            // Example: first 100 and three calls opened give next 103, so l_callno becomes 102.
            // When exactly one call was opened the update is skipped, and with none l_callno
            // becomes 99.
            if (next != first + 1) {
                THstmt s(db);
                s.SetSQL(QStringLiteral("update qxcontrl set l_callno = :n"));
                s.ParamByName(QStringLiteral("n")) = next - 1;
                s.Execute();
            }
            // Every file of the group reaches the disk before the calls
            // that name them.
            QStringList files;
            for (const TGroupItem* item : calls)
                if (item->call) files += item->written;
            if (!files.isEmpty()) SyncFiles(files, AttachmentDirectory());
        }
        // BeforeGroupCommit runs inside the transaction, just before the commit.
        if (BeforeGroupCommit) BeforeGroupCommit();
        t.Commit();
    } catch (...) {
        // On any failure every file of the group is removed. The caches are dropped because the
        // contacts and UNKNOWN rows they name were rolled back.
        for (TGroupItem& item : items) RemoveFiles(item.written);
        newSenders_.clear();
        unknownClientChecked_ = false;
        throw;
    }
    senders_.insert(newSenders_);
    newSenders_.clear();
    for (const TGroupItem& item : items) {
        if (!item.call) continue;
        for (const TGroupItem::TMissing& m : item.missing) {
            // An empty reason means there was no directory, which WriteAttachments has already
            // logged.
            if (m.why.isEmpty()) continue;
            const QString what =
                m.text ? QStringLiteral("body text") : QStringLiteral("attachment");
            LogError(QStringLiteral("Email agent error saving email %1 for Call %2 - ")
                         .arg(what)
                         .arg(item.call) +
                     m.why);
        }
        // The call is opened: counted even if the deletion below fails (the
        // message is then recognised and only deleted at the next pass).
        report_.CountCallOpened();
    }
}

bool TIncomingMail::OpenCallFor(TGroupItem& item, qint64 callNumber) {
    THdbc& db = data_.Hdbc1;
    // The missing list is kept because CallRows adds to it; the bare retry starts again from this
    // copy.
    const QList<TGroupItem::TMissing> missing = item.missing;
    QString failure;
    bool textFile = false;  // the text file could not be written (before the last try)
    {
        // The savepoint confines a failure to this message's rows.
        TSavepoint one(db);
        try {
            WriteCall(item, callNumber, true, QString());
            one.Keep();
            item.call = callNumber;
            return true;
        } catch (const EMailError& e) {
            failure = e.Message();
            // EMailError comes from writing the text page, which CallRows passes out only before
            // the last try.
            textFile = true;
        } catch (const EOdbcError& e) {
            failure = e.Message();
        }
        one.Rollback();
        // All of the message's files, attachments included, are removed, so the bare retry at the
        // last try lists them all as missing.
        RemoveFiles(item.written);
        item.written.clear();
    }
    if (textFile) {
        LogError(QStringLiteral("Email agent error saving email body text - ") + failure);
        item.failed = true;
        return false;
    }
    LogError(QStringLiteral("Email agent error - ") + failure);
    item.missing = missing;
    // Before the last try, the message fails this pass and stays on the server.
    if (!item.lastTry) {
        item.failed = true;
        return false;
    }
    // At the last try the message becomes a call without its files, the
    // failure written beside their names.
    TSavepoint bare(db);
    try {
        WriteCall(item, callNumber, false, failure);
        bare.Keep();
        item.call = callNumber;
        return true;
    } catch (const EOdbcError& e) {
        bare.Rollback();
        LogError(QStringLiteral("Email agent error - ") + e.Message());
        item.failed = true;
        return false;
    }
}

struct TIncomingMail::TCallRows {
    TNewCall call;
    QList<QPair<QString, QString>> links;  // file path, comment
};

TIncomingMail::TCallRows TIncomingMail::CallRows(TGroupItem& item, qint64 callNumber, bool files,
                                                 const QString& why) {
    const QString dir = AttachmentDirectory();
    // The text page is named after the call, so call 1042 gives "1042.htm".
    const QString textName = QString::number(callNumber) + QStringLiteral(".htm");
    TCallRows rows;
    QString textPath;
    // Without files or a directory, the text page is listed as missing with `why`, which is empty
    // when there was no directory.
    if (files && item.haveDir) {
        try {
            textPath = WriteNewFile(dir, textName,
                                    MessageTextPage(item.message.subject, item.message.bodyText),
                                    false, 0, TFlush::Later)
                           .path;
            item.written << textPath;
        } catch (const EMailError& e) {
            // Before the last try, the failure passes out and fails the message. At the last try,
            // the page is listed first among the missing files.
            if (!item.lastTry) throw;
            item.missing.prepend({textName, e.Message(), true});
        }
    } else {
        item.missing.prepend({textName, why, true});
    }
    if (!textPath.isEmpty())
        rows.links.append({textPath, QStringLiteral("Full text of the email message")});
    // Attachments are linked when files are kept; otherwise each is listed as missing with `why`.
    for (const auto& [path, name] : item.attachments) {
        if (files)
            rows.links.append({path, QStringLiteral("Attached file ") + name});
        else
            item.missing.append({name, why, false});
    }
    QString problem = QStringLiteral("Incoming Email, Subject: ") + item.message.subject;
    // Example: a lost page and attachment give "Incoming Email, Subject: Printer", then "Files of
    // the email that could not be stored: 1042.htm, log.txt", then the message text.
    if (!item.missing.isEmpty()) {
        QStringList names;
        for (const TGroupItem::TMissing& m : item.missing) names << m.name;
        problem += QStringLiteral("\n\nFiles of the email that could not be stored: ") +
                   names.join(QStringLiteral(", "));
        // The text of the message is kept with the call when its file is lost.
        if (textPath.isEmpty()) problem += QStringLiteral("\n\n") + item.message.bodyText;
    }
    rows.call = NewCall(callNumber, problem, item.sender);
    return rows;
}

void TIncomingMail::WriteCall(TGroupItem& item, qint64 callNumber, bool files, const QString& why) {
    THdbc& db = data_.Hdbc1;
    // The call row is written first, then its file links, then the record tying the message id to
    // the call number, with the found flag passed on.
    const TCallRows rows = CallRows(item, callNumber, files, why);
    OpenCall(db, rows.call);
    LinkFilesToNewCall(rows.links, callNumber);
    RecordCall(db, system_.code, item.id, callNumber, item.record.found);
}

bool TIncomingMail::OpenCallsTogether(const QList<TGroupItem*>& calls, qint64 first) {
    THdbc& db = data_.Hdbc1;
    struct TBefore {
        QStringList written;
        QList<TGroupItem::TMissing> missing;
    };
    QList<TBefore> before;
    // The written and missing lists are saved per call, so the fallback can undo what CallRows
    // added in the failed attempt.
    for (const TGroupItem* item : calls) before.append({item->written, item->missing});
    {
        TSavepoint all(db);
        try {
            QList<TNewCall> newCalls;
            QList<QVariantList> files, records;
            QList<QPair<TGroupItem*, qint64>> recorded;  // with a record of an earlier pass
            for (qsizetype i = 0; i < calls.size(); ++i) {
                TGroupItem& item = *calls[i];
                // Numbers run on from first, in the order of calls.
                const qint64 number = first + i;
                TCallRows rows = CallRows(item, number, true, QString());
                for (qsizetype n = 0; n < rows.links.size(); ++n)
                    files.append({number, qint64(n + 1), rows.links[n].first.left(kMaxStoredPath),
                                  rows.links[n].second.left(254)});
                newCalls.append(std::move(rows.call));
                // A message with a record from an earlier pass has that record updated on its own;
                // the others are inserted together with tries 0.
                if (item.record.found)
                    recorded.append({&item, number});
                else
                    records.append({system_.code, item.id, number, 0});
            }
            OpenNewCalls(db, newCalls);
            MultiRowInsert(db, QStringLiteral("qxcalfil"),
                           {QStringLiteral("calnumber"), QStringLiteral("fileno"),
                            QStringLiteral("callfile"), QStringLiteral("cmnts")},
                           files);
            MultiRowInsert(db, QStringLiteral("qxmailid"),
                           {QStringLiteral("email_sys"), QStringLiteral("uidl"),
                            QStringLiteral("callnumber"), QStringLiteral("tries")},
                           records);
            for (const auto& [item, number] : recorded)
                RecordCall(db, system_.code, item->id, number, true);
            all.Keep();
            // Call numbers are set on the items only once the savepoint is kept.
            for (qsizetype i = 0; i < calls.size(); ++i) calls[i]->call = first + i;
            return true;
        } catch (const EMailError&) {
        } catch (const EOdbcError&) {
        }
        // Any mail or database error rolls the whole set back and falls through to the per-message
        // path.
        all.Rollback();
    }
    // Each message is written again on its own, and the one that fails is
    // undone alone and named.
    for (qsizetype i = 0; i < calls.size(); ++i) {
        TGroupItem& item = *calls[i];
        QStringList made = item.written;
        // Only files made in the failed attempt are removed. Example: written {a} before and {a,
        // 1042.htm} after leaves 1042.htm to remove.
        for (const QString& path : before[i].written) made.removeOne(path);
        RemoveFiles(made);
        item.written = before[i].written;
        item.missing = before[i].missing;
    }
    return false;
}

void TIncomingMail::DeleteGroup(const QList<TGroupItem>& items) {
    try {
        for (const TGroupItem& item : items) {
            // A closed session ends the deletions; the messages left are recognised by their
            // record at the next pass.
            if (!pop_->Open()) return;
            if (item.record.callNumber) {
                pop_->Delete(item.entry);
                report_.Log(QStringLiteral("Email agent deleted message already opened as Call %1")
                                .arg(item.record.callNumber));
            } else if (item.call) {
                // AfterCallCommitted runs before each new call's message is deleted.
                if (AfterCallCommitted) AfterCallCommitted(item.call);
                pop_->Delete(item.entry);
            }
        }
    } catch (const EMailError& e) {
        // A failed deletion ends the group's deletions; it is logged and counted, not thrown on.
        LogError(QStringLiteral("Email agent error - ") + e.Message());
    }
}

TIncomingMail::TSenderLookup TIncomingMail::LookUpSenders(const QStringList& addresses) {
    TSenderLookup lookup;
    QStringList keys;
    for (const QString& address : addresses) {
        const QString key = address.trimmed().toUpper();
        // Empty, already cached and repeated addresses are not queried. `read` records every key
        // asked for, found or not.
        if (key.isEmpty() || senders_.contains(key) || lookup.read.contains(key)) continue;
        lookup.read.insert(key);
        keys << key;
    }
    lookup.found = ReadContacts(keys);
    return lookup;
}

TIncomingMail::TSender TIncomingMail::SenderFor(const QString& address,
                                                const TSenderLookup& lookup) {
    // The key is looked for in the committed cache, then in this transaction's, then in the
    // lookup; a match from the lookup joins newSenders_.
    const QString key = address.trimmed().toUpper();
    if (!key.isEmpty()) {
        auto known = senders_.constFind(key);
        if (known != senders_.constEnd()) return known.value();
        known = newSenders_.constFind(key);
        if (known != newSenders_.constEnd()) return known.value();
        known = lookup.found.constFind(key);
        if (known != lookup.found.constEnd()) {
            newSenders_.insert(key, known.value());
            return known.value();
        }
    }
    // An empty key, or one asked for and not found, gets a new contact straight away; an address
    // the lookup never covered is queried first.
    if (key.isEmpty() || lookup.read.contains(key))
        MakeContactFor(address);
    else
        GetUserfromEmail(address);
    // The method called leaves its result in ClientCode, DepartmentCode and ContactCode.
    const TSender sender{ClientCode, DepartmentCode, ContactCode};
    // An empty address is not cached, so each message without a sender makes its own new contact.
    if (!key.isEmpty()) newSenders_.insert(key, sender);
    return sender;
}

QHash<QString, TIncomingMail::TSender> TIncomingMail::ReadContacts(const QStringList& keys) {
    // Addresses per statement, well below any limit on parameters.
    constexpr qsizetype kPerStatement = 500;
    QHash<QString, TSender> found;
    // Example: 1200 keys are asked in statements of 500, 500 and 200.
    for (qsizetype at = 0; at < keys.size(); at += kPerStatement) {
        const QStringList some = keys.mid(at, kPerStatement);
        THstmt s(data_.Hdbc1);
        // A contact row without a code cannot be a call's contact: it is
        // passed over (taking it would make a new contact at every message).
        // Of the contacts of one address the first in client and code order
        // is taken.
        s.SetSQL(QStringLiteral("select upper(rtrim(email)), clpercode, cl_code, cldp_code from "
                                "qxclicon where upper(rtrim(email)) in (%1) and clpercode is not "
                                "null and rtrim(clpercode) <> '' order by cl_code, clpercode")
                     .arg(QStringList(some.size(), QStringLiteral("?")).join(QLatin1Char(','))));
        for (qsizetype i = 0; i < some.size(); ++i) s.Param(int(i)) = some[i];
        s.Execute();
        while (s.Fetch()) {
            const QString key = s.Column(0).toString();
            // Rows whose upper-cased address is not one asked for are dropped. With the ordering,
            // the first row for each address wins.
            if (!some.contains(key) || found.contains(key)) continue;
            // TSender is filled as client, department and contact, from columns 2, 3 and 1.
            found.insert(key, {s.Column(2).toString().trimmed(), s.Column(3).toString().trimmed(),
                               s.Column(1).toString().trimmed()});
        }
    }
    return found;
}

TWrittenFile TIncomingMail::WriteAttachment(const QString& dir, const QString& name,
                                            const QByteArray& data) {
    const QString key = dir + QLatin1Char('/') + name;
    // The next suffix for each directory and name is remembered, so a name written again in the
    // mailbox continues from the last suffix used.
    const TWrittenFile f =
        WriteNewFile(dir, name, data, true, nextSuffix_.value(key), TFlush::Later);
    nextSuffix_.insert(key, f.suffix + 1);
    return f;
}

TNewCall TIncomingMail::NewCall(qint64 callNumber, const QString& problem,
                                const TSender& sender) const {
    TNewCall call;
    call.CallNumber = double(callNumber);
    // DateOpen is cut to the minute while ActionMoment keeps its seconds; each reads the clock
    // separately.
    call.DateOpen = ToTheMinute(clock_.Now());
    call.ActionMoment = clock_.Now();
    call.OpenedBy = system_.openBy.toString();
    call.ActionComment = QStringLiteral("Call opened automatically from email received via ") +
                         system_.sysdesc + QStringLiteral(" system");
    call.Columns = {{QStringLiteral("client_co"), sender.client},
                    {QStringLiteral("cldep_co"), sender.department},
                    {QStringLiteral("clper_co"), sender.contact},
                    {QStringLiteral("typemajr"), system_.major},
                    {QStringLiteral("typeminr"), system_.minor},
                    {QStringLiteral("severity"), system_.severity},
                    {QStringLiteral("open_by"), system_.openBy},
                    {QStringLiteral("currasgn"), system_.assignTo},
                    {QStringLiteral("probdesc"), problem},
                    {QStringLiteral("reslpoc"), QStringLiteral("F")},
                    {QStringLiteral("omethod"), QStringLiteral("Email")},
                    {QStringLiteral("covintsla"), 0},
                    {QStringLiteral("covextsla"), 0},
                    {QStringLiteral("cmnumber"), 0}};
    return call;
}

QString TIncomingMail::FitColumn(const QString& table, const QString& column,
                                 const QString& value) {
    // Widths are cached per TABLE.COLUMN key. A column missing from qxddflds or without a length
    // gives 0 and leaves the value whole, while a width of 20 cuts it to 20 characters.
    const QString key = table.toUpper() + QLatin1Char('.') + column.toUpper();
    auto it = widths_.find(key);
    if (it == widths_.end()) {
        const QVariant w = SelectValue(
            data_.Hdbc1,
            QStringLiteral("select field_len from qxddflds where upper(tbl) = :t and "
                           "upper(field_name) = :f and field_type = 'C'"),
            {{QStringLiteral("t"), table.toUpper()}, {QStringLiteral("f"), column.toUpper()}});
        it = widths_.insert(key, w.isValid() && !w.isNull() ? w.toInt() : 0);
    }
    return it.value() > 0 ? value.left(it.value()) : value;
}

void TIncomingMail::MakeUnknownClient() {
    // Creates the UNKNOWN client and department when they are absent. The flag then spares these
    // checks until the mailbox changes or a group rolls back.
    THdbc& db = data_.Hdbc1;
    if (!Exists(db, QStringLiteral("select code from qxclient where code = :c"),
                {{QStringLiteral("c"), kUnknown}})) {
        THstmt s(db);
        s.SetSQL(QStringLiteral("insert into qxclient (code, clname) values (:c, :n)"));
        s.ParamByName(QStringLiteral("c")) = kUnknown;
        s.ParamByName(QStringLiteral("n")) =
            FitColumn(QStringLiteral("qxclient"), QStringLiteral("clname"),
                      QStringLiteral("Unknown Client via Email Agent"));
        s.Execute();
    }
    if (!Exists(db,
                QStringLiteral("select depcode from qxclidep where cl_code = :c and depcode = :d"),
                {{QStringLiteral("c"), kUnknown}, {QStringLiteral("d"), kUnknown}})) {
        THstmt s(db);
        s.SetSQL(
            QStringLiteral("insert into qxclidep (depcode, cl_code, depname) values (:d, :c, :n)"));
        s.ParamByName(QStringLiteral("d")) = kUnknown;
        s.ParamByName(QStringLiteral("c")) = kUnknown;
        s.ParamByName(QStringLiteral("n")) =
            FitColumn(QStringLiteral("qxclidep"), QStringLiteral("depname"),
                      QStringLiteral("Unknown Client Department via Email Agent"));
        s.Execute();
    }
    unknownClientChecked_ = true;
}

void TIncomingMail::GetUserfromEmail(const QString& address) {
    const QString wanted = address.trimmed().toUpper();
    // An empty address (no From, or none that could be read) never matches
    // a contact whose address is empty.
    if (!wanted.isEmpty()) {
        // The first contact found for the address supplies all three codes; when none is found, a
        // new contact is made.
        const QHash<QString, TSender> found = ReadContacts({wanted});
        if (!found.isEmpty()) {
            const TSender& sender = found.constBegin().value();
            ContactCode = sender.contact;
            ClientCode = sender.client;
            DepartmentCode = sender.department;
            return;
        }
    }
    MakeContactFor(address);
}

void TIncomingMail::MakeContactFor(const QString& address) {
    THdbc& db = data_.Hdbc1;
    TTransaction transaction(db, TTransaction::kJoinOpen);
    if (!unknownClientChecked_) MakeUnknownClient();
    QString code;
    for (int attempt = 0;; ++attempt) {
        // Codes are drawn from 0 to 99999998 and an existing code draws again. An integrity
        // violation on insert is retried until kNumberTries attempts have been made.
        code = QString::number(QRandomGenerator::global()->bounded(99999999));
        if (Exists(db, QStringLiteral("select clpercode from qxclicon where clpercode = :c"),
                   {{QStringLiteral("c"), code}}))
            continue;
        THstmt s(db);
        s.SetSQL(
            QStringLiteral("insert into qxclicon (clpercode, cl_code, cldp_code, surname, "
                           "firstname, email_sys, email) "
                           "values (:code, :c, :d, :surname, '', :sys, :email)"));
        s.ParamByName(QStringLiteral("code")) = code;
        s.ParamByName(QStringLiteral("c")) = kUnknown;
        s.ParamByName(QStringLiteral("d")) = kUnknown;
        s.ParamByName(QStringLiteral("surname")) =
            FitColumn(QStringLiteral("qxclicon"), QStringLiteral("surname"),
                      QStringLiteral("Unknown Contact via Email Agent"));
        s.ParamByName(QStringLiteral("sys")) = system_.code;
        s.ParamByName(QStringLiteral("email")) =
            FitColumn(QStringLiteral("qxclicon"), QStringLiteral("email"), address);
        try {
            s.Execute();
            break;
        } catch (const EOdbcError& e) {
            if (!e.IsIntegrityViolation() || attempt + 1 >= kNumberTries) throw;
        }
    }
    transaction.Commit();
    // The codes are set only after the commit, for SenderFor to read.
    ContactCode = code;
    ClientCode = kUnknown;
    DepartmentCode = kUnknown;
}

void TIncomingMail::LinkFilesToNewCall(const QList<QPair<QString, QString>>& files,
                                       qint64 callNumber) {
    THstmt s(data_.Hdbc1);
    s.SetSQL(
        QStringLiteral("insert into qxcalfil (calnumber,fileno,callfile,cmnts) values "
                       "(:call,:n,:file,:note)"));
    bool numbered = false;  // the call had file rows already: each takes the next free number
    for (qsizetype i = 0; i < files.size(); ++i) {
        const auto& [path, note] = files[i];
        if (!numbered) {
            s.ParamByName(QStringLiteral("call")) = callNumber;
            s.ParamByName(QStringLiteral("n")) = qint64(i + 1);
            s.ParamByName(QStringLiteral("file")) = path.left(kMaxStoredPath);
            s.ParamByName(QStringLiteral("note")) = note.left(254);
            try {
                s.Execute();
                continue;
            } catch (const EOdbcError& e) {
                // A duplicate key means the call already has file rows, so this file and every
                // later one takes the next free number instead.
                if (!e.IsDuplicateKey()) throw;
                numbered = true;
            }
        }
        AssociateFileWithCall(path, note, callNumber);
    }
}

void TIncomingMail::AssociateFileWithCall(const QString& fileName, const QString& comment,
                                          qint64 callNumber) {
    THdbc& db = data_.Hdbc1;
    // The next number comes from the largest fileno of the call, through InsertWithNextNumber.
    InsertWithNextNumber(
        db, QStringLiteral("select max(fileno) nextnum from qxcalfil where calnumber = :call"),
        {{QStringLiteral("call"), callNumber}}, [&](qint64 next) {
            THstmt s(db);
            s.SetSQL(
                QStringLiteral("insert into qxcalfil (calnumber,fileno,callfile,cmnts) values "
                               "(:call,:n,:file,:note)"));
            s.ParamByName(QStringLiteral("call")) = callNumber;
            s.ParamByName(QStringLiteral("n")) = next;
            s.ParamByName(QStringLiteral("file")) = fileName.left(kMaxStoredPath);
            s.ParamByName(QStringLiteral("note")) = comment.left(254);
            s.Execute();
        });
}

}  // namespace quenmail
