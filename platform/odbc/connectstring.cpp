#include "platform/odbc/connectstring.h"

QString BraceConnectValue(const QString& v) {
    if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('{')) ||
        v.contains(QLatin1Char('}')) || v.contains(QLatin1Char('=')) || v.startsWith(' ') ||
        v.endsWith(' ')) {
        QString e = v;
        e.replace(QLatin1String("}"), QLatin1String("}}"));
        return QLatin1Char('{') + e + QLatin1Char('}');
    }
    return v;
}

QString DropConnectAttributes(const QString& connect, const QStringList& names) {
    QStringList kept;
    qsizetype i = 0;
    const qsizetype n = connect.size();
    while (i < n) {
        const qsizetype start = i;
        // The key runs to "=" (or to the end of the attribute).
        while (i < n && connect.at(i) != u'=' && connect.at(i) != u';') ++i;
        const QString key = connect.mid(start, i - start).trimmed();
        if (i < n && connect.at(i) == u'=') {
            ++i;
            if (i < n && connect.at(i) == u'{') {
                for (++i; i < n; ++i) {
                    if (connect.at(i) != u'}') continue;
                    if (i + 1 < n && connect.at(i + 1) == u'}') {
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
            }
            while (i < n && connect.at(i) != u';') ++i;
        }
        const QString attribute = connect.mid(start, i - start);
        if (i < n) ++i;  // the ";"
        if (attribute.trimmed().isEmpty()) continue;
        if (!names.contains(key, Qt::CaseInsensitive)) kept << attribute;
    }
    return kept.join(u';');
}
