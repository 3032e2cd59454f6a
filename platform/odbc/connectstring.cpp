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
