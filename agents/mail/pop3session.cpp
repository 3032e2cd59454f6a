/*
 * Drives a POP3 mailbox through one TCurlSession handle. Connect performs the sign-in request with
 * no custom command, whose body is the listing of numbers and sizes; new connections are then
 * forbidden, so every later step runs on that one connection or fails. Command and Retrieve set
 * the options for one step and put the handle back to the base URL and no custom request
 * afterwards. Any failure clears open_, which Command, Retrieve and Quit check first.
 * ReadUniqueIds fills the ids from UIDL, Delete sends DELE, and Quit sends QUIT, checks +OK and
 * drops the connection.
 */
#include "agents/mail/pop3session.h"

#include <curl/curl.h>

#include <QHash>

#include "agents/mail/curlsession.h"
#include "agents/mail/mailerror.h"

namespace quenmail {

namespace {

// "n value" lines of a multi-line POP3 listing.
QList<QPair<int, QByteArray>> ParseListing(const QByteArray& body) {
    // Lines are split on LF and trimmed, which also removes the CR. A line with no space after its
    // first character, a non-number or a number of 0 or less is skipped, as the closing "." line
    // is. Example: "3 1204\r" gives (3, "1204").
    QList<QPair<int, QByteArray>> out;
    for (QByteArray line : body.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty()) continue;
        const int space = line.indexOf(' ');
        if (space <= 0) continue;
        bool ok = false;
        const int number = line.left(space).toInt(&ok);
        if (!ok || number <= 0) continue;
        out.append({number, line.mid(space + 1).trimmed()});
    }
    return out;
}

}  // namespace

TPop3Session::TPop3Session(const QString& url, const QString& user, const QString& password,
                           const TNetTimeouts& timeouts)
    : curl_(std::make_unique<TCurlSession>("pop3", timeouts)), url_(url) {
    curl_->SetUrl(url_);
    curl_->SetLogin(user, password);
}

TPop3Session::~TPop3Session() = default;

void TPop3Session::Command(const QString& command, bool multiLine, const QString& step) {
    if (!open_) throw EMailError(step + QStringLiteral(": the session has ended"));
    CURL* h = curl_->Handle();
    curl_->SetUrl(url_);
    const QByteArray text = command.toUtf8();
    // An empty command clears the custom request; NOBODY is 1 for a single-line reply, so no
    // listing body is expected.
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, command.isEmpty() ? nullptr : text.constData());
    curl_easy_setopt(h, CURLOPT_NOBODY, multiLine ? 0L : 1L);
    try {
        curl_->Perform(step);
    } catch (...) {
        // The options are reset and the session marked ended even on failure, so no later step
        // runs on a broken connection.
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
        open_ = false;
        throw;
    }
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
}

void TPop3Session::Connect() {
    CURL* h = curl_->Handle();
    curl_->SetUrl(url_);
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(h, CURLOPT_NOBODY, 0L);
    curl_->Perform(QStringLiteral("sign-in"));
    // From here on the session keeps its one connection or ends.
    curl_->ForbidNewConnections();
    open_ = true;
    messages_.clear();
    for (const auto& [number, value] : ParseListing(curl_->Body())) {
        TPop3Entry e;
        e.number = number;
        // A size that is not a number gives 0, which no retrieved message will match.
        e.size = value.toLongLong();
        messages_.append(e);
    }
}

bool TPop3Session::ReadUniqueIds() {
    try {
        Command(QStringLiteral("UIDL"), true, QStringLiteral("UIDL"));
    } catch (const EMailError&) {
        // The refusal is followed by libcurl's own QUIT and its reply.
        bool refused = false;
        // Only a failure with an -ERR among the replies counts as a refusal; any other failure is
        // rethrown, with open_ already cleared by Command.
        for (const QByteArray& line : curl_->Replies())
            if (line.startsWith("-ERR")) refused = true;
        if (!refused) throw;
        Abandon();
        return false;
    }
    QHash<int, QByteArray> ids;
    for (const auto& [number, value] : ParseListing(curl_->Body())) ids.insert(number, value);
    for (TPop3Entry& e : messages_) {
        // Every listed message must get an id: message 4 missing from the UIDL listing throws,
        // although the session stays open.
        e.uid = ids.value(e.number);
        if (e.uid.isEmpty())
            throw EMailError(
                QStringLiteral("UIDL: the server gave no unique id for message %1").arg(e.number));
    }
    return true;
}

QByteArray TPop3Session::Retrieve(const TPop3Entry& message) {
    if (!open_) throw EMailError(QStringLiteral("RETR: the session has ended"));
    CURL* h = curl_->Handle();
    curl_->SetUrl(url_ + QString::number(message.number));
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(h, CURLOPT_NOBODY, 0L);
    const QString step = QStringLiteral("RETR %1").arg(message.number);
    try {
        curl_->Perform(step);
    } catch (...) {
        curl_->SetUrl(url_);
        open_ = false;
        throw;
    }
    curl_->SetUrl(url_);
    // The body is moved out and the buffer cleared so the next step starts with an empty body.
    QByteArray data = std::move(curl_->Body());
    curl_->Body().clear();
    // The listed size counts the message with CRLF line ends. A message
    // whose last line has no line end comes back with one added.
    const qint64 got = data.size();
    if (got == message.size) return data;
    // Example: a listed size of 1000 accepts 1000 bytes, or 1002 bytes ending in CRLF; anything
    // else, shorter or longer, is an error.
    if (got == message.size + 2 && data.endsWith("\r\n")) return data;
    throw EMailError(
        QStringLiteral("%1: received %2 of %3 bytes").arg(step).arg(got).arg(message.size));
}

void TPop3Session::Delete(const TPop3Entry& message) {
    Command(QStringLiteral("DELE %1").arg(message.number), false,
            QStringLiteral("DELE %1").arg(message.number));
}

void TPop3Session::Quit() {
    if (!open_) throw EMailError(QStringLiteral("QUIT: the session has ended"));
    Command(QStringLiteral("QUIT"), false, QStringLiteral("QUIT"));
    // Cleared before the reply is checked, so even an unconfirmed QUIT ends the session.
    open_ = false;
    const QByteArray reply = curl_->LastReply();
    if (!reply.startsWith("+OK"))
        throw EMailError(QStringLiteral("QUIT: the server did not confirm (%1)")
                             .arg(QString::fromUtf8(reply.left(120))));
    // The server has closed the connection; libcurl must not say goodbye again.
    curl_->DropConnection();
}

void TPop3Session::Abandon() {
    // No QUIT is sent, so the server removes nothing marked deleted.
    curl_->DropConnection();
    open_ = false;
}

}  // namespace quenmail
