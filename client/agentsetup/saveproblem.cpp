/*
 * Finds out whether a trimmed code is the key of a row in a named table by counting the rows that
 * match.
 */
#include "client/agentsetup/saveproblem.h"

#include "platform/odbc/selectvalue.h"

bool CodeExists(THdbc& db, const char* table, const char* key, const QString& code) {
    const QString trimmed = code.trimmed();
    // A blank code counts as missing and runs no query.
    if (trimmed.isEmpty()) return false;
    return SelectValue(db,
                       QStringLiteral("select count(*) from %1 where %2 = :code")
                           .arg(QLatin1String(table), QLatin1String(key)),
                       {{QStringLiteral("code"), trimmed}})
               .toInt() > 0;
}
