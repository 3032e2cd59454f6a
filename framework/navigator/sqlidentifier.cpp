/*
 * Returns the trimmed name when it is one plain identifier; otherwise raises EDatabaseUsage,
 * quoting the name as given.
 */
#include "framework/navigator/sqlidentifier.h"

#include <QRegularExpression>

#include "platform/odbc/errors.h"

QString SqlIdentifier(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString n = name.trimmed();
    if (!plain.match(n).hasMatch())
        throw EDatabaseUsage(QStringLiteral("Not a table or column name: '%1'").arg(name));
    return n;
}
