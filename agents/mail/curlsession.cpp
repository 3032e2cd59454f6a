/*
 * Wraps one libcurl easy handle. The constructor sets the options every mail session shares and
 * routes the body, each reply line and socket opening to callbacks on this object. Perform clears
 * what was captured, runs the transfer and turns a failure into an EMailError. SetUrl and SetLogin
 * come before Perform, and DropConnection and ForbidNewConnections end a session without libcurl
 * reconnecting.
 */
#include "agents/mail/curlsession.h"

#include <curl/curl.h>
#include <sys/socket.h>

#include "agents/mail/mailerror.h"

namespace quenmail {

void EnsureCurl() {
    // A function-local static is initialised only once, even across threads, so curl_global_init
    // runs once.
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

struct TCurlSession::Callbacks {
    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        static_cast<TCurlSession*>(self)->body_.append(data, qsizetype(size * count));
        // Returning the full byte count tells libcurl all was consumed; any other value aborts the
        // transfer.
        return size * count;
    }
    static size_t OnReply(char* data, size_t size, size_t count, void* self) {
        QByteArray line(data, qsizetype(size * count));
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        static_cast<TCurlSession*>(self)->replies_.append(line);
        return size * count;
    }
    static curl_socket_t OnOpenSocket(void* self, curlsocktype, struct curl_sockaddr* address) {
        // Returning CURL_SOCKET_BAD makes libcurl fail the connection attempt; SOCK_CLOEXEC keeps
        // the socket out of child processes.
        if (static_cast<TCurlSession*>(self)->forbidNewConnections_) return CURL_SOCKET_BAD;
        return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    }
};

TCurlSession::TCurlSession(const char* protocol, const TNetTimeouts& timeouts) {
    EnsureCurl();
    curl_ = curl_easy_init();
    if (!curl_) throw EMailError(QStringLiteral("cannot start the mail client"));
    // With no signals, time-outs work in a multi-threaded process.
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, protocol);
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, long(timeouts.connectSeconds));
    curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(timeouts.replySeconds));
    // Together with the next option, a transfer slower than one byte a second for stallSeconds is
    // aborted.
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, long(timeouts.stallSeconds));
    // A session may sit idle while its messages are stored: the connection
    // stays the session's own for all that time.
    curl_easy_setopt(curl_, CURLOPT_MAXAGE_CONN, 24L * 3600L);
    curl_easy_setopt(curl_, CURLOPT_MAXCONNECTS, 1L);
    // libcurl writes its detailed message here on failure; the buffer has CURL_ERROR_SIZE bytes.
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, errorText_);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Callbacks::OnBody);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, &Callbacks::OnReply);
    curl_easy_setopt(curl_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl_, CURLOPT_OPENSOCKETFUNCTION, &Callbacks::OnOpenSocket);
    curl_easy_setopt(curl_, CURLOPT_OPENSOCKETDATA, this);
}

TCurlSession::~TCurlSession() {
    if (curl_) curl_easy_cleanup(curl_);
    password_.fill('\0');
}

void TCurlSession::SetUrl(const QString& url) {
    url_ = url.toUtf8();
    curl_easy_setopt(curl_, CURLOPT_URL, url_.constData());
}

void TCurlSession::SetLogin(const QString& user, const QString& password) {
    user_ = user.toUtf8();
    // The old password bytes are zeroed before the buffer is replaced.
    password_.fill('\0');
    password_ = password.toUtf8();
    curl_easy_setopt(curl_, CURLOPT_USERNAME, user_.constData());
    curl_easy_setopt(curl_, CURLOPT_PASSWORD, password_.constData());
}

void TCurlSession::Perform(const QString& step) {
    body_.clear();
    replies_.clear();
    // Cleared so that a message left by an earlier failure is not reported again.
    errorText_[0] = '\0';
    const CURLcode rc = curl_easy_perform(curl_);
    if (rc == CURLE_OK) return;
    QString text = QString::fromUtf8(errorText_).trimmed();
    if (text.isEmpty()) text = QString::fromUtf8(curl_easy_strerror(rc));
    // The server's own words (the last reply line) say most; they never hold
    // the password, which travels only inside the login exchange.
    const QByteArray reply = LastReply().trimmed();
    // Replies starting with +OK, 2 or 3 are success replies and add nothing. A reply such as "-ERR
    // invalid login" is appended, cut to 120 bytes, with control characters turned into spaces.
    if (!reply.isEmpty() && !reply.startsWith("+OK") && !reply.startsWith("2") &&
        !reply.startsWith("3")) {
        QString said = QString::fromUtf8(reply.left(120));
        for (QChar& c : said)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
        text += QStringLiteral(" (") + said + QLatin1Char(')');
    }
    // Belt and braces: should a server ever repeat the password, it is not
    // passed on (a password of a few letters would only garble the text).
    if (password_.size() >= 4) text.replace(QString::fromUtf8(password_), QStringLiteral("****"));
    throw EMailError(step + QStringLiteral(": ") + text);
}

void TCurlSession::DropConnection() {
    curl_socket_t fd = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(curl_, CURLINFO_ACTIVESOCKET, &fd) == CURLE_OK && fd != CURL_SOCKET_BAD)
        ::shutdown(fd, SHUT_RDWR);
    forbidNewConnections_ = true;
}

}  // namespace quenmail
