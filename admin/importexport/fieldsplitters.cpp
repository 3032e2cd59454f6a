#include "admin/importexport/fieldsplitters.h"

#include <algorithm>

namespace {
void Put(QStringList& values, QString& text) {
    if (values.size() < kMaxImportColumns) values.append(std::move(text));
    text.clear();
}

QString DecodeEntities(QString text) {
    if (!text.contains(u'&')) return text;
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}
}  // namespace

QStringList SplitDelimited(const QString& record, const QString& separators, QChar delimiter) {
    QStringList values;
    QString text;
    bool quoted = false;
    int count = 0;
    const bool hasDelimiter = !delimiter.isNull();
    const QChar* p = record.constData();
    const qsizetype n = record.size();
    const QChar* sepFirst = separators.constData();
    const QChar* sepEnd = sepFirst + separators.size();
    const auto isSeparator = [&](QChar c) { return std::find(sepFirst, sepEnd, c) != sepEnd; };
    // Ordinary characters are taken as runs: `run` is the first one not yet
    // appended to the value.
    qsizetype run = 0;
    const auto take = [&](qsizetype end) {
        if (end > run) text.append(p + run, end - run);
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = p[i];
        ++count;
        if (!quoted && isSeparator(c)) {
            take(i);
            Put(values, text);
            quoted = false;
            count = 0;
            run = i + 1;
        } else if (hasDelimiter && c == delimiter && count == 1 && !quoted) {
            take(i);
            quoted = true;
            run = i + 1;
        } else if (hasDelimiter && quoted && c == delimiter) {
            take(i);
            if (i + 1 < n && p[i + 1] == delimiter) {
                text.append(c);
                ++i;
            } else {
                quoted = false;
            }
            run = i + 1;
        }
    }
    take(n);
    Put(values, text);
    return values;
}

bool EndsInsideQuotes(QStringView record, const QString& separators, QChar delimiter) {
    bool quoted = false;
    int count = 0;
    for (qsizetype i = 0; i < record.size(); ++i) {
        const QChar c = record[i];
        ++count;
        if (!quoted && separators.contains(c)) {
            count = 0;
        } else if (c == delimiter && count == 1 && !quoted) {
            quoted = true;
        } else if (quoted && c == delimiter) {
            if (i + 1 < record.size() && record[i + 1] == delimiter)
                ++i;
            else
                quoted = false;
        }
    }
    return quoted;
}

QStringList SplitHtml(const QString& record) {
    QStringList values;
    QString text;
    bool inTag = false;
    int count = 0;
    for (qsizetype i = 0; i < record.size(); ++i) {
        const QChar c = record.at(i);
        const QChar n = i + 1 < record.size() ? record.at(i + 1) : QChar();
        ++count;
        if (inTag) {
            if (c == u'>') {
                inTag = false;
                text.clear();
                count = 0;
            }
        } else if (c == u'<' && n == u'/' && count > 0) {
            QString cell = DecodeEntities(text);
            Put(values, cell);
            text.clear();
            inTag = true;
            count = 0;
        } else if (c == u'<') {
            inTag = true;
        } else {
            text.append(c);
        }
    }
    // The page's and the table's own tags around the rows hold no value.
    if (std::all_of(values.begin(), values.end(), [](const QString& v) { return v.isEmpty(); }))
        values.clear();
    return values;
}

QStringList SplitFixed(const QString& record, const QList<TFixedColumn>& columns) {
    QStringList values;
    for (const auto& col : columns) {
        if (values.size() >= kMaxImportColumns) break;
        // Blanks pad a value to its width: they are no part of it.
        values.append(col.length > 0 && col.offset > 0
                          ? record.mid(col.offset - 1, col.length).trimmed()
                          : QString());
    }
    return values;
}
