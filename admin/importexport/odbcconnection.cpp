/*
 * Converts between an ODBC connect string and the fields of the connect dialog. ReadOdbcConnection
 * sorts a string by its attribute keys, WithoutPassword strips the password attributes, and
 * OdbcConnectString rebuilds a string from the fields. The connect string's own user or password
 * attributes are dropped only when the fields give a replacement.
 */
#include "admin/importexport/odbcconnection.h"

#include <QStringList>

#include "platform/odbc/connectstring.h"

namespace {

const QStringList kUserKeys = {QStringLiteral("UID")};
const QStringList kPasswordKeys = {QStringLiteral("PWD"), QStringLiteral("Password")};

bool Is(const TConnectAttribute& a, const QStringList& keys) {
    return keys.contains(a.key, Qt::CaseInsensitive);
}

QString Attribute(const char* key, const QString& value) {
    return QLatin1String(key) + u'=' + BraceConnectValue(value);
}

}  // namespace

TOdbcConnection ReadOdbcConnection(const QString& connect) {
    TOdbcConnection c;
    // plain stays true only while every key is DSN, UID, PWD or Password; one other key, such as
    // DRIVER, sends the whole string to connectString.
    bool plain = true;
    for (const TConnectAttribute& a : SplitConnectString(connect)) {
        if (a.key.compare(QLatin1String("DSN"), Qt::CaseInsensitive) == 0)
            c.dataSource = a.value;
        else if (Is(a, kUserKeys))
            c.user = a.value;
        else if (Is(a, kPasswordKeys))
            c.password = a.value;
        else
            plain = false;
    }
    if (plain && !c.dataSource.isEmpty()) return c;
    // In this case the user stays inside connectString, while the password stays apart in
    // c.password: "DRIVER=x;UID=jo;PWD=p" keeps DRIVER and UID in connectString and leaves "p" as
    // the password.
    c.dataSource.clear();
    c.user.clear();
    c.connectString = WithoutPassword(connect);
    return c;
}

QString WithoutPassword(const QString& connect) {
    return DropConnectAttributes(connect, kPasswordKeys);
}

QString OdbcConnectString(const TOdbcConnection& c) {
    QStringList parts;
    if (!c.dataSource.isEmpty()) {
        parts << Attribute("DSN", c.dataSource);
    } else {
        QStringList dropped;
        // Only the keys being replaced are dropped, so the connect string's UID survives when
        // c.user is empty.
        if (!c.user.isEmpty()) dropped << kUserKeys;
        if (!c.password.isEmpty()) dropped << kPasswordKeys;
        const QString kept = DropConnectAttributes(c.connectString, dropped);
        if (!kept.isEmpty()) parts << kept;
    }
    if (!c.user.isEmpty()) parts << Attribute("UID", c.user);
    if (!c.password.isEmpty()) parts << Attribute("PWD", c.password);
    return parts.join(u';');
}
