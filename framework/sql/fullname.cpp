/*
 * Builds the SQL text of a full name with the dialect's IfNull and Concat, so each database kind
 * gets its own null and concatenation syntax.
 */
#include "framework/sql/fullname.h"

#include <QStringList>

#include "framework/sql/sqldialect.h"

QString FullNameExpression(const TSqlDialect& dialect, const QString& table,
                           const QString& surnameColumn) {
    // A table "u" gives "u.firstname"; an empty table leaves the columns unprefixed.
    const QString prefix = table.isEmpty() ? QString() : table + QLatin1Char('.');
    const QString empty = QStringLiteral("''");
    // A missing first name or surname leaves the other, not an empty name.
    return QStringLiteral("ltrim(%1)")
        .arg(
            dialect.Concat({QStringLiteral("rtrim(%1)")
                                .arg(dialect.IfNull(prefix + QStringLiteral("firstname"), empty)),
                            QStringLiteral("' '"), dialect.IfNull(prefix + surnameColumn, empty)}));
}
