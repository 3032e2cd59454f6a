/*
 * Checks names against one static pattern. CheckedIdentifier trims the name and accepts a plain or
 * once-qualified identifier, and CheckedSimpleName also refuses the qualified form; each refusal
 * throws EDatabaseUsage.
 */
#include "framework/sql/sqlidentifier.h"

#include <QRegularExpression>

#include "platform/odbc/errors.h"

bool IsPlainIdentifier(const QString& name) {
    // Anchored at both ends, so "qxclient.clname" passes while "a.b.c" and "1x" fail.
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return pattern.match(name).hasMatch();
}

QString CheckedIdentifier(const QString& name) {
    const QString n = name.trimmed();
    if (!IsPlainIdentifier(n))
        throw EDatabaseUsage(QStringLiteral("Invalid table or column name: \"%1\"").arg(n));
    return n;
}

QString CheckedSimpleName(const QString& name) {
    const QString n = CheckedIdentifier(name);
    if (n.contains(QLatin1Char('.')))
        throw EDatabaseUsage(QStringLiteral("Invalid table or column name: \"%1\"").arg(n));
    return n;
}
