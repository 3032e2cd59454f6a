#include "client/reference/absencenumber.h"

#include <QVariant>

#include "platform/odbc/selectvalue.h"

double NextAbsenceNumber(THdbc& db, const QString& userCode) {
    const QVariant highest = SelectValue(
        db, QStringLiteral("SELECT MAX(USERHOLNO) FROM QXHOLIDY WHERE usercode = :user"),
        {{QStringLiteral("user"), userCode}});
    return highest.isNull() ? 1 : highest.toDouble() + 1;
}
