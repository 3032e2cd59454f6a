#include "agents/mail/incomingmessage.h"

#include <gmime/gmime.h>

#include <QStringList>
#include <QTextDocument>

#include "agents/mail/gmimeinit.h"
#include "agents/mail/notification.h"

namespace quenmail {

namespace {

constexpr int kMaxAddress = 254;

QString FromUtf8(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// Control characters (line breaks included) become blanks: a header value
// is one line of text.
QString OneLine(QString s) {
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
    return s.trimmed();
}

// Text in the part's character set; without a usable one, UTF-8 when it is
// valid, else GMime's best guess, so the result is always valid text.
QString DecodeText(const QByteArray& bytes, const char* charset) {
    if (charset && *charset) {
        gsize written = 0;
        GError* error = nullptr;
        gchar* out = g_convert(bytes.constData(), bytes.size(), "UTF-8",
                               g_mime_charset_iconv_name(charset), nullptr, &written, &error);
        if (out) {
            QString s = QString::fromUtf8(out, qsizetype(written));
            g_free(out);
            return s;
        }
        if (error) g_error_free(error);
    }
    if (g_utf8_validate(bytes.constData(), bytes.size(), nullptr)) return QString::fromUtf8(bytes);
    char* guessed = g_mime_utils_decode_8bit(nullptr, bytes.constData(), size_t(bytes.size()));
    QString s = QString::fromUtf8(guessed);
    g_free(guessed);
    return s;
}

QByteArray StreamBytes(GMimeStream* mem) {
    GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(mem));
    return QByteArray(reinterpret_cast<const char*>(array->data), qsizetype(array->len));
}

// The part's content with its transfer encoding undone.
QByteArray PartContent(GMimePart* part) {
    GMimeDataWrapper* wrapper = g_mime_part_get_content(part);
    if (!wrapper) return QByteArray();
    GMimeStream* mem = g_mime_stream_mem_new();
    g_mime_data_wrapper_write_to_stream(wrapper, mem);
    QByteArray out = StreamBytes(mem);
    g_object_unref(mem);
    return out;
}

QString NormaliseLineEnds(QString s) {
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QString HtmlToText(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    // An image of the page becomes an object replacement character, which
    // says nothing in a text (the images themselves are kept as files).
    return doc.toPlainText().remove(QChar::ObjectReplacementCharacter);
}

QString MimeTypeOf(GMimeObject* object) {
    GMimeContentType* type = g_mime_object_get_content_type(object);
    if (!type) return QStringLiteral("application/octet-stream");
    char* text = g_mime_content_type_get_mime_type(type);
    QString s = QString::fromUtf8(text).toLower();
    g_free(text);
    return s;
}

bool IsType(GMimeObject* object, const char* type, const char* subtype) {
    GMimeContentType* ct = g_mime_object_get_content_type(object);
    return ct && g_mime_content_type_is_type(ct, type, subtype);
}

bool IsAttachmentPart(GMimePart* part) {
    const char* name = g_mime_part_get_filename(part);
    return g_mime_part_is_attachment(part) || (name && *name);
}

QString AddressOf(InternetAddressList* list) {
    if (!list) return QString();
    const int n = internet_address_list_length(list);
    for (int i = 0; i < n; ++i) {
        InternetAddress* a = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_MAILBOX(a)) {
            const QString addr =
                FromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)));
            // Only an address mail can be sent to is kept: no address is
            // longer than 254 characters (the longest a mail path holds),
            // and one that is no valid mailbox would be stored with the
            // contact and could never be written to.
            bool clean = addr.size() <= kMaxAddress;
            for (QChar c : addr)
                if (c.unicode() <= 0x20 || c.unicode() == 0x7F) clean = false;
            TMailbox mailbox;
            QString why;
            if (clean && ParseMailbox(addr, mailbox, why)) return addr;
        } else if (INTERNET_ADDRESS_IS_GROUP(a)) {
            const QString inner =
                AddressOf(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(a)));
            if (!inner.isEmpty()) return inner;
        }
    }
    return QString();
}

class TPartWalker {
public:
    explicit TPartWalker(TIncomingMessage& m) : m_(m) {}

    // Walks a part of the message. Outside the chosen alternative of a
    // multipart/alternative (bodyWanted false) only files are taken: the
    // inline images of an HTML text and any attachment there are kept,
    // while the text parts, being other forms of the same text, are not.
    void Walk(GMimeObject* object, bool bodyWanted = true) {
        if (!object) return;
        if (GMIME_IS_MULTIPART(object)) {
            GMimeMultipart* multipart = GMIME_MULTIPART(object);
            const int n = g_mime_multipart_get_count(multipart);
            GMimeObject* chosen = nullptr;
            if (bodyWanted && IsType(object, "multipart", "alternative"))
                chosen = BestAlternative(multipart);
            for (int i = 0; i < n; ++i) {
                GMimeObject* child = g_mime_multipart_get_part(multipart, i);
                Walk(child, bodyWanted && (!chosen || child == chosen));
            }
            return;
        }
        if (GMIME_IS_MESSAGE_PART(object)) {
            TMailAttachment a;
            a.name = FromUtf8(g_mime_object_get_content_disposition_parameter(object, "filename"));
            a.mimeType = QStringLiteral("message/rfc822");
            if (GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object))) {
                GMimeStream* mem = g_mime_stream_mem_new();
                g_mime_object_write_to_stream(GMIME_OBJECT(inner), nullptr, mem);
                a.data = StreamBytes(mem);
                g_object_unref(mem);
            }
            m_.attachments.append(a);
            return;
        }
        if (!GMIME_IS_PART(object)) return;
        GMimePart* part = GMIME_PART(object);
        if (!IsAttachmentPart(part)) {
            if (IsType(object, "text", "plain")) {
                if (bodyWanted) texts_ << NormaliseLineEnds(Text(part));
                return;
            }
            if (IsType(object, "text", "html")) {
                if (bodyWanted) texts_ << NormaliseLineEnds(HtmlToText(Text(part)));
                return;
            }
        }
        TMailAttachment a;
        a.name = FromUtf8(g_mime_part_get_filename(part));
        a.mimeType = MimeTypeOf(object);
        a.data = PartContent(part);
        m_.attachments.append(a);
    }

    QString Body() const { return texts_.join(QStringLiteral("\n\n")); }

private:
    static QString Text(GMimePart* part) {
        return DecodeText(PartContent(part),
                          g_mime_object_get_content_type_parameter(GMIME_OBJECT(part), "charset"));
    }

    // Of the alternatives, the plain text first, then the HTML, then the
    // first structured one.
    static GMimeObject* BestAlternative(GMimeMultipart* multipart) {
        const int n = g_mime_multipart_get_count(multipart);
        GMimeObject* html = nullptr;
        GMimeObject* structured = nullptr;
        for (int i = 0; i < n; ++i) {
            GMimeObject* child = g_mime_multipart_get_part(multipart, i);
            if (GMIME_IS_PART(child) && !IsAttachmentPart(GMIME_PART(child))) {
                if (IsType(child, "text", "plain")) return child;
                if (!html && IsType(child, "text", "html")) html = child;
            } else if (!structured && GMIME_IS_MULTIPART(child)) {
                structured = child;
            }
        }
        if (html) return html;
        if (structured) return structured;
        return n > 0 ? g_mime_multipart_get_part(multipart, 0) : nullptr;
    }

    TIncomingMessage& m_;
    QStringList texts_;
};

}  // namespace

TIncomingMessage ParseIncomingMessage(const QByteArray& raw) {
    EnsureGMime();
    TIncomingMessage m;
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(raw.constData(), size_t(raw.size()));
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    g_mime_parser_set_format(parser, GMIME_FORMAT_MESSAGE);
    GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
    g_object_unref(parser);
    g_object_unref(stream);
    if (!message) {
        m.bodyText = NormaliseLineEnds(DecodeText(raw, nullptr));
        return m;
    }
    InternetAddressList* from = g_mime_message_get_from(message);
    m.fromAddress = AddressOf(from);
    // The parser is lenient ("a@b@c" reads as "a@b"): a lone mailbox must
    // be exactly what the header says.
    GMimeHeader* header =
        g_mime_header_list_get_header(g_mime_object_get_header_list(GMIME_OBJECT(message)), "From");
    const char* written = header ? g_mime_header_get_raw_value(header) : nullptr;
    if (!m.fromAddress.isEmpty() && written && internet_address_list_length(from) == 1) {
        TMailbox whole;
        QString why;
        if (!ParseMailbox(QString::fromUtf8(written), whole, why) || whole.address != m.fromAddress)
            m.fromAddress.clear();
    }
    m.subject = OneLine(FromUtf8(g_mime_message_get_subject(message)));
    TPartWalker walker(m);
    walker.Walk(g_mime_message_get_mime_part(message));
    m.bodyText = walker.Body();
    g_object_unref(message);
    return m;
}

}  // namespace quenmail
