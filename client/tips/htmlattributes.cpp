/*
 * Scans one tag from its first "<" past the tag name, then reads each attribute as a name, an
 * optional "=" and a value, up to ">" or the end of the string. It returns the value of the first
 * attribute whose name matches, ignoring letter case.
 */
#include "client/tips/htmlattributes.h"

std::optional<QString> HtmlAttribute(const QString& tag, const QString& name) {
    qsizetype pos = tag.indexOf(QLatin1Char('<'));
    // Text with no "<" has no attributes at all.
    if (pos < 0) return std::nullopt;
    // Skip the tag name.
    while (pos < tag.size() && !tag.at(pos).isSpace() && tag.at(pos) != QLatin1Char('>')) ++pos;
    while (pos < tag.size()) {
        while (pos < tag.size() && tag.at(pos).isSpace()) ++pos;
        if (pos >= tag.size() || tag.at(pos) == QLatin1Char('>')) break;
        const qsizetype nameStart = pos;
        // A name ends at "=", a space or ">"; a name with no "=" after it gets an empty value, so
        // `<TD nowrap>` asked for "nowrap" gives an empty string, not nullopt.
        while (pos < tag.size() && tag.at(pos) != QLatin1Char('=') && !tag.at(pos).isSpace() &&
               tag.at(pos) != QLatin1Char('>'))
            ++pos;
        const QString attribute = tag.mid(nameStart, pos - nameStart);
        QString value;
        if (pos < tag.size() && tag.at(pos) == QLatin1Char('=')) {
            ++pos;
            if (pos < tag.size() && tag.at(pos) == QLatin1Char('"')) {
                // An unclosed quote takes the rest of the string, any ">" included, as the value.
                const qsizetype close = tag.indexOf(QLatin1Char('"'), pos + 1);
                const qsizetype end = close < 0 ? tag.size() : close;
                value = tag.mid(pos + 1, end - pos - 1);
                pos = close < 0 ? tag.size() : close + 1;
            } else {
                const qsizetype valueStart = pos;
                // An unquoted value stops at a space or ">": in `size=12>` the value is "12".
                while (pos < tag.size() && !tag.at(pos).isSpace() &&
                       tag.at(pos) != QLatin1Char('>'))
                    ++pos;
                value = tag.mid(valueStart, pos - valueStart);
            }
        }
        // The first match wins, so a repeated attribute keeps its earlier value.
        if (attribute.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return std::nullopt;
}
