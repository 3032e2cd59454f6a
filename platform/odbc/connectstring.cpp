/*
 * Builds and takes apart ODBC connection strings; ConnectAttribute and DropConnectAttributes both
 * work on the list SplitConnectString returns.
 */
#include "platform/odbc/connectstring.h"

QString BraceConnectValue(const QString& v) {
    // An empty value needs no braces and comes back unchanged. Example: "a;b}" becomes "{a;b}}}".
    if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('{')) ||
        v.contains(QLatin1Char('}')) || v.contains(QLatin1Char('=')) || v.startsWith(' ') ||
        v.endsWith(' ')) {
        QString e = v;
        e.replace(QLatin1String("}"), QLatin1String("}}"));
        return QLatin1Char('{') + e + QLatin1Char('}');
    }
    return v;
}

QList<TConnectAttribute> SplitConnectString(const QString& connect) {
    QList<TConnectAttribute> out;
    qsizetype i = 0;
    const qsizetype n = connect.size();
    while (i < n) {
        const qsizetype start = i;
        // The key runs to "=" (or to the end of the attribute).
        while (i < n && connect.at(i) != u'=' && connect.at(i) != u';') ++i;
        TConnectAttribute a;
        a.key = connect.mid(start, i - start).trimmed();
        if (i < n && connect.at(i) == u'=') {
            ++i;
            const qsizetype valueAt = i;
            if (i < n && connect.at(i) == u'{') {
                // Inside braces every character counts, "}}" gives one "}", and a lone "}" ends
                // the value; with no closing brace the value runs to the end.
                for (++i; i < n; ++i) {
                    if (connect.at(i) != u'}') {
                        a.value += connect.at(i);
                        continue;
                    }
                    if (i + 1 < n && connect.at(i + 1) == u'}') {
                        a.value += u'}';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                while (i < n && connect.at(i) != u';') ++i;
            } else {
                while (i < n && connect.at(i) != u';') ++i;
                a.value = connect.mid(valueAt, i - valueAt);
            }
        }
        a.text = connect.mid(start, i - start);
        if (i < n) ++i;  // the ";"
        // Skips empty pieces, such as the one between ";;" or after a final ";".
        if (!a.text.trimmed().isEmpty()) out << a;
    }
    return out;
}

QString ConnectAttribute(const QString& connect, const QString& key) {
    for (const TConnectAttribute& a : SplitConnectString(connect))
        if (a.key.compare(key, Qt::CaseInsensitive) == 0) return a.value;
    return QString();
}

QString DropConnectAttributes(const QString& connect, const QStringList& names) {
    QStringList kept;
    for (const TConnectAttribute& a : SplitConnectString(connect))
        if (!names.contains(a.key, Qt::CaseInsensitive)) kept << a.text;
    // The kept attributes are joined from their own text, so spacing and bracing stay as written.
    return kept.join(u';');
}
