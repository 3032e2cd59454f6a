/*
 * Sends mail through one TCurlSession handle. Connect opens the connection with a NOOP custom
 * request and no body. Each Send sets the envelope sender, one recipient and the upload callback
 * for one perform, then clears those options so the handle keeps no pointers into the call's
 * locals. The Upload reader hands out the message from its offset, and the final offset shows
 * whether libcurl took every byte.
 */
#include "agents/mail/smtpsession.h"

#include <curl/curl.h>

#include <cstring>

#include "agents/mail/curlsession.h"
#include "agents/mail/mailerror.h"

namespace quenmail {

struct TSmtpSession::Upload {
    const QByteArray* data = nullptr;
    qsizetype at = 0;

    // Copies at most size*count bytes from the offset and advances it; returning 0 at the end
    // tells libcurl the message is complete. Example: a 5000-byte message with room for 16384
    // gives 5000, then 0.
    static size_t Read(char* buffer, size_t size, size_t count, void* self) {
        auto* u = static_cast<Upload*>(self);
        const qsizetype room = qsizetype(size * count);
        const qsizetype n = std::min(room, u->data->size() - u->at);
        if (n > 0) std::memcpy(buffer, u->data->constData() + u->at, size_t(n));
        u->at += n;
        return size_t(n);
    }
};

TSmtpSession::TSmtpSession(const QString& url, const TNetTimeouts& timeouts)
    : curl_(std::make_unique<TCurlSession>("smtp", timeouts)), url_(url) {
    curl_->SetUrl(url_);
}

TSmtpSession::~TSmtpSession() = default;

void TSmtpSession::Connect() {
    CURL* h = curl_->Handle();
    curl_easy_setopt(h, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, nullptr);
    // The NOOP makes the server answer once the connection is up, without sending mail.
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "NOOP");
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    try {
        curl_->Perform(QStringLiteral("connect"));
    } catch (...) {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
        throw;
    }
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
}

void TSmtpSession::Send(const QByteArray& sender, const QByteArray& recipient,
                        const QByteArray& crlfMessage) {
    CURL* h = curl_->Handle();
    // The bare mailboxes are put in angle brackets for MAIL FROM and RCPT TO.
    const QByteArray from = '<' + sender + '>';
    const QByteArray to = '<' + recipient + '>';
    curl_slist* rcpt = curl_slist_append(nullptr, to.constData());
    Upload upload;
    upload.data = &crlfMessage;
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(h, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &Upload::Read);
    curl_easy_setopt(h, CURLOPT_READDATA, &upload);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    // Runs on both paths: the recipient list is freed and READDATA cleared, since the upload lives
    // on this stack frame.
    auto reset = [&] {
        curl_easy_setopt(h, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(h, CURLOPT_MAIL_RCPT, nullptr);
        curl_easy_setopt(h, CURLOPT_MAIL_FROM, nullptr);
        curl_easy_setopt(h, CURLOPT_READDATA, nullptr);
        curl_slist_free_all(rcpt);
    };
    try {
        curl_->Perform(QStringLiteral("send"));
    } catch (...) {
        reset();
        throw;
    }
    reset();
    // Success from libcurl alone is not taken as sent; an upload that stopped short raises
    // EMailError.
    if (upload.at != crlfMessage.size())
        throw EMailError(QStringLiteral("send: only %1 of %2 bytes were taken")
                             .arg(upload.at)
                             .arg(crlfMessage.size()));
}

}  // namespace quenmail
