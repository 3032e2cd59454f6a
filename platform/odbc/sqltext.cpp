#include "platform/odbc/sqltext.h"

namespace {
bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
}  // namespace

ParsedSql ParseSql(const QString& sql) {
    ParsedSql out;
    out.text.reserve(sql.size());
    const int n = sql.size();
    bool quoted = false;  // inside '...': a "?" there is text, as drivers read it
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (c == QLatin1Char(':')) {
            if (i + 1 < n && sql.at(i + 1) == QLatin1Char(':')) {
                out.text += QLatin1Char(':');
                ++i;
                continue;
            }
            int j = i + 1;
            while (j < n && IsNameChar(sql.at(j))) ++j;
            if (j == i + 1) {  // a lone colon stays as it is
                out.text += c;
                continue;
            }
            out.markers << sql.mid(i + 1, j - i - 1);
            out.text += QLatin1Char('?');
            i = j - 1;
        } else if (c == QLatin1Char('?') && !quoted) {
            out.markers << QString();
            ++out.positionalCount;
            out.text += c;
        } else {
            out.text += c;
        }
    }
    return out;
}

QString AsWrittenSql(const QString& text) {
    return QString(text).replace(QLatin1Char(':'), QLatin1String("::"));
}
