/*
 * Sets a data set on the outgoing-message queue, either every row or one user's rows, in
 * message-number order, and lists the trimmed user codes.
 */
#include "client/agentsetup/messagequeue.h"

#include "platform/odbc/dataset.h"
#include "platform/odbc/selectrows.h"

void PrepareMessageQueue(TOEDataSet& rows, const QString& userCode) {
    // An empty code selects every row, including rows that have no user.
    if (userCode.isEmpty()) {
        rows.SetSQL(QStringLiteral("select * from qxoutmes order by msgnum"));
        return;
    }
    rows.SetSQL(QStringLiteral("select * from qxoutmes where mesuser = :code order by msgnum"));
    rows.ParamByName(QStringLiteral("code")) = userCode;
}

QStringList MessageQueueUsers(THdbc& db) {
    const TRows rows = SelectRows(db, QStringLiteral("select code from qxusers order by code"));
    QStringList codes;
    for (int i = 0; i < rows.Count(); ++i) codes << rows.Value(i, 0).toString().trimmed();
    return codes;
}
