/*
 * Reads each condition's code and check interval in code order and joins them into one line. A
 * null, zero or negative interval reads as "never". Codes are trimmed, and a table with no
 * conditions gives "none".
 */
#include "agents/escalation/conditionschedule.h"

#include <QStringList>

#include "platform/odbc/selectrows.h"

QString ConditionScheduleText(THdbc& db) {
    const TRows conditions =
        SelectRows(db, QStringLiteral("select code, check_mins from qx_cond order by code"));
    QStringList each;
    for (int i = 0; i < conditions.Count(); ++i) {
        const QVariant minutes = conditions.Value(i, 1);
        each << (minutes.isNull() || minutes.toLongLong() <= 0
                     ? QStringLiteral("%1 never").arg(conditions.Value(i, 0).toString().trimmed())
                     : QStringLiteral("%1 every %2 minutes")
                           .arg(conditions.Value(i, 0).toString().trimmed())
                           .arg(minutes.toLongLong()));
    }
    return QStringLiteral("Conditions: ") +
           (each.isEmpty() ? QStringLiteral("none") : each.join(QStringLiteral(", ")));
}
