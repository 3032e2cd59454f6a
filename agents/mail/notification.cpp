/*
 * Parses notification addresses and composes outgoing notifications with GMime. ParseMailbox
 * accepts exactly one plain mailbox and fills a TMailbox; its ASCII envelope form, with an
 * IDN-encoded domain, is what ComposeNotification writes into the headers. QueuedMessageId builds
 * a Message-ID from a hash of the data area, the message number and the sender's domain.
 * ComposeNotification uses that id, or a GMime-generated one when it is empty. The result is
 * written with DOS line ends and passed through CrLf.
 */
#include "agents/mail/notification.h"

#include <gmime/gmime.h>

#include <QCryptographicHash>
#include <QRegularExpression>

#include "agents/mail/gmimeinit.h"

namespace quenmail {

namespace {

QString WithoutLineBreaks(QString s) {
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

// Every line end as CRLF, and a line end after the last line.
QByteArray CrLf(const QByteArray& in) {
    // "a\rb\nc" becomes "a\r\nb\r\nc\r\n", and an existing "\r\n" stays a single pair.
    QByteArray out;
    out.reserve(in.size() + in.size() / 32 + 2);
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < in.size() && in.at(i + 1) == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    if (!out.endsWith("\r\n")) out += "\r\n";
    return out;
}

// local@domain in printable ASCII: the local part of dot-separated atoms,
// the domain of dot-separated labels.
bool EnvelopeForm(const QByteArray& a) {
    static const QRegularExpression form(QStringLiteral(
        "^[!#-'*+\\-/-9=?A-Z^-~]+(\\.[!#-'*+\\-/-9=?A-Z^-~]+)*@"
        "([A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?\\.)*[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?$"));
    // Addresses longer than 254 characters are refused before the pattern is tried.
    return !a.isEmpty() && a.size() <= 254 && form.match(QString::fromLatin1(a)).hasMatch();
}

QByteArray EnvelopeDomain(const TMailbox& m) {
    const QByteArray domain = m.envelope.mid(m.envelope.indexOf('@') + 1);
    // An address whose domain is empty falls back to localhost.
    return domain.isEmpty() ? QByteArray("localhost") : domain;
}

}  // namespace

QByteArray QueuedMessageId(const QString& dataArea, qint64 messageNumber, const TMailbox& from) {
    const QByteArray area =
        QCryptographicHash::hash(dataArea.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return "quenrix." + area + '.' + QByteArray::number(messageNumber) + '@' + EnvelopeDomain(from);
}

bool ParseMailbox(const QString& text, TMailbox& mailbox, QString& why) {
    EnsureGMime();
    // Line breaks are removed before parsing, so the address text stays on one line.
    const QString clean = WithoutLineBreaks(text).trimmed();
    if (clean.isEmpty()) {
        why = QStringLiteral("no e-mail address");
        return false;
    }
    const QByteArray utf8 = clean.toUtf8();
    InternetAddressList* list = internet_address_list_parse(nullptr, utf8.constData());
    bool ok = false;
    // A list of several addresses is refused, and so is a group, through the mailbox test below.
    if (list && internet_address_list_length(list) == 1) {
        InternetAddress* a = internet_address_list_get_address(list, 0);
        if (INTERNET_ADDRESS_IS_MAILBOX(a)) {
            InternetAddressMailbox* m = INTERNET_ADDRESS_MAILBOX(a);
            const char* name = internet_address_get_name(a);
            const char* addr = internet_address_mailbox_get_addr(m);
            const char* idn = internet_address_mailbox_get_idn_addr(m);
            mailbox.name = name ? QString::fromUtf8(name) : QString();
            mailbox.address = addr ? QString::fromUtf8(addr) : QString();
            mailbox.envelope = idn ? QByteArray(idn) : QByteArray();
            // The parser is lenient ("a@b@c" reads as "a@b"): the address
            // must be exactly what was written.
            QString written = clean;
            // For "Ann <a@b@c>" the written address is "a@b@c". The parser yields "a@b", so the
            // comparison fails and the address is refused.
            const qsizetype open = clean.lastIndexOf(QLatin1Char('<'));
            if (open >= 0 && clean.endsWith(QLatin1Char('>')))
                written = clean.mid(open + 1).chopped(1).trimmed();
            ok = written == mailbox.address && EnvelopeForm(mailbox.envelope);
        }
    }
    if (list) g_object_unref(list);
    if (!ok) why = QStringLiteral("\"%1\" is not a valid e-mail address").arg(clean.left(80));
    return ok;
}

QByteArray ComposeNotification(const TMailbox& from, const TMailbox& to, const QString& subject,
                               const QString& text, const QDateTime& date,
                               const QByteArray& messageId) {
    EnsureGMime();
    GMimeMessage* message = g_mime_message_new(TRUE);
    // Line breaks are removed from display names, and an empty name is left out of the header.
    auto add = [&](GMimeAddressType type, const TMailbox& m) {
        const QByteArray name = WithoutLineBreaks(m.name).toUtf8();
        g_mime_message_add_mailbox(message, type, name.isEmpty() ? nullptr : name.constData(),
                                   m.envelope.constData());
    };
    add(GMIME_ADDRESS_TYPE_FROM, from);
    // Replies go to the sender.
    add(GMIME_ADDRESS_TYPE_REPLY_TO, from);
    add(GMIME_ADDRESS_TYPE_TO, to);
    // "\r\n" is replaced first so it becomes one blank: "a\r\nb" reads "a b".
    QString oneLine = subject;
    oneLine.replace(QLatin1String("\r\n"), QLatin1String(" "));
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' '));
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray subjectUtf8 = oneLine.toUtf8();
    g_mime_message_set_subject(message, subjectUtf8.constData(), "utf-8");
    // The header date is written in local time.
    GDateTime* when = g_date_time_new_from_unix_local(date.toSecsSinceEpoch());
    g_mime_message_set_date(message, when);
    g_date_time_unref(when);
    if (messageId.isEmpty()) {
        char* id = g_mime_utils_generate_message_id(EnvelopeDomain(from).constData());
        g_mime_message_set_message_id(message, id);
        g_free(id);
    } else {
        g_mime_message_set_message_id(message, messageId.constData());
    }

    QString body = text;
    // The body is reduced to "\n" line ends before GMime formats it.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    GMimeTextPart* part = g_mime_text_part_new_with_subtype("plain");
    const QByteArray bodyUtf8 = body.toUtf8();
    g_mime_text_part_set_text(part, bodyUtf8.constData());
    // GMime picks a transfer encoding that keeps the body within 7-bit, so non-ASCII text is
    // encoded.
    g_mime_part_set_content_encoding(
        GMIME_PART(part),
        g_mime_part_get_best_content_encoding(GMIME_PART(part), GMIME_ENCODING_CONSTRAINT_7BIT));
    g_mime_message_set_mime_part(message, GMIME_OBJECT(part));
    g_object_unref(part);

    GMimeFormatOptions* options = g_mime_format_options_clone(nullptr);
    // The message is serialised with CRLF line ends, and CrLf then ensures it ends with one.
    g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
    GMimeStream* mem = g_mime_stream_mem_new();
    g_mime_object_write_to_stream(GMIME_OBJECT(message), options, mem);
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(mem));
    const QByteArray out(reinterpret_cast<const char*>(bytes->data), qsizetype(bytes->len));
    g_object_unref(mem);
    g_mime_format_options_free(options);
    g_object_unref(message);
    return CrLf(out);
}

}  // namespace quenmail
