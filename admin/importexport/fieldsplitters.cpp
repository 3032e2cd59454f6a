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
// The element's name of a tag's inside ("TD BORDERCOLOR=..", "/TD").
QStringView TagName(QStringView inside) {
    if (inside.startsWith(u'/')) inside = inside.mid(1);
    qsizetype n = 0;
    while (n < inside.size() && !inside[n].isSpace() && inside[n] != u'/') ++n;
    return inside.left(n);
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
    bool afterClose = false;  // the last tag closed an element
    int headings = 0;         // <TH> elements open
    bool anyValue = false;    // a cell that is no heading
    for (qsizetype i = 0; i < record.size(); ++i) {
        const QChar c = record.at(i);
        if (c != u'<') {
            text.append(c);
            continue;
        }
        const bool closes = i + 1 < record.size() && record.at(i + 1) == u'/';
        // The closing tag of an element around a cell (</FONT></TD>) closes
        // no other cell.
        if (closes && (!afterClose || !text.trimmed().isEmpty())) {
            if (headings == 0) anyValue = true;
            QString cell = DecodeEntities(text);
            Put(values, cell);
        }
        text.clear();
        afterClose = closes;
        const qsizetype end = record.indexOf(u'>', i);
        const QStringView inside =
            QStringView(record).mid(i + 1, (end < 0 ? record.size() : end) - i - 1);
        if (TagName(inside).compare(QLatin1String("TH"), Qt::CaseInsensitive) == 0)
            headings = std::max(0, headings + (closes ? -1 : 1));
        if (end < 0) break;  // text inside a tag is dropped
        i = end;
    }
    // The page's and the table's own tags around the rows hold no value, and
    // a row of headings names the columns: neither is a record.
    if (!anyValue ||
        std::all_of(values.begin(), values.end(), [](const QString& v) { return v.isEmpty(); }))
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
