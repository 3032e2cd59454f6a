/*
 * Turns any Unicode text into printable 7-bit bytes for a paging terminal, and checks whether text
 * already is such. ToPagerText walks the text by code point: printable ASCII stays, other ASCII
 * becomes a space, and anything above 0x7F goes through Plain.
 */
#include "platform/pager/pagertext.h"

#include <QList>

namespace pager {

namespace {

bool Printable(char32_t c) { return c >= 0x20 && c < 0x7F; }

// The letter without its accents, or "?" when the character has no plain
// 7-bit form.
QByteArray Plain(char32_t c) {
    // NFKD turns "é" into "e" plus a combining acute, which is skipped as a mark; a leftover that
    // is neither, as any CJK letter, makes the whole result "?".
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    QByteArray out;
    for (const QChar ch : decomposed) {
        if (Printable(ch.unicode()))
            out += char(ch.unicode());
        else if (!ch.isMark())
            return QByteArrayLiteral("?");
    }
    return out.isEmpty() ? QByteArrayLiteral("?") : out;
}

}  // namespace

QByteArray ToPagerText(const QString& text) {
    QString flat = text;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    QByteArray out;
    out.reserve(flat.size());
    for (const char32_t c : flat.toUcs4()) {
        if (Printable(c))
            out += char(c);
        else if (c < 0x80)
            out += ' ';
        else
            out += Plain(c);
    }
    return out;
}

bool IsPrintable7Bit(const QString& text) {
    for (const QChar ch : text)
        if (!Printable(ch.unicode())) return false;
    return true;
}

}  // namespace pager
