/*
 * Turns an incoming message's text into the HTML page stored with its call. Markup characters are
 * escaped, and the page carries a policy that loads nothing.
 */
#include "agents/mail/messagetext.h"

namespace quenmail {

QString EscapeHtml(const QString& text) {
    QString out;
    // About one extra character in eight is reserved for the entities.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '&':
                out += QLatin1String("&amp;");
                break;
            case '<':
                out += QLatin1String("&lt;");
                break;
            case '>':
                out += QLatin1String("&gt;");
                break;
            case '"':
                out += QLatin1String("&quot;");
                break;
            case '\'':
                out += QLatin1String("&#39;");
                break;
            // NUL characters are dropped from the output.
            case '\0':
                break;
            default:
                out += c;
        }
    }
    return out;
}

QByteArray MessageTextPage(const QString& title, const QString& text) {
    QString page = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'\">\n"
        "<title>");
    page += EscapeHtml(title);
    // pre keeps the message's line breaks and spacing as written.
    page += QStringLiteral("</title></head>\n<body><pre>");
    page += EscapeHtml(text);
    page += QStringLiteral("</pre></body></html>\n");
    return page.toUtf8();
}

}  // namespace quenmail
