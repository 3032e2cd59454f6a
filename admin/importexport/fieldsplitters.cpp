#include "admin/importexport/fieldsplitters.h"

namespace {
void Put(QStringList& values, QString& text) {
    if (values.size() < kMaxImportColumns) values.append(text);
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
    for (qsizetype i = 0; i < record.size(); ++i) {
        const QChar c = record.at(i);
        ++count;
        if (!quoted && separators.contains(c)) {
            Put(values, text);
            quoted = false;
            count = 0;
        } else if (hasDelimiter && c == delimiter && count == 1 && !quoted) {
            quoted = true;
        } else if (hasDelimiter && quoted && c == delimiter) {
            if (i + 1 < record.size() && record.at(i + 1) == delimiter) {
                text.append(c);
                ++i;
            } else {
                quoted = false;
            }
        } else {
            text.append(c);
        }
    }
    Put(values, text);
    return values;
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
    return values;
}

QStringList SplitFixed(const QString& record, const QList<TFixedColumn>& columns) {
    QStringList values;
    for (const auto& col : columns) {
        if (values.size() >= kMaxImportColumns) break;
        values.append(col.length > 0 && col.offset > 0 ? record.mid(col.offset - 1, col.length)
                                                       : QString());
    }
    return values;
}
