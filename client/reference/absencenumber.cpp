#include "client/reference/absencenumber.h"

#include <QVariant>

#include "platform/odbc/hstmt.h"

double NextAbsenceNumber(THdbc& db, const QString& userCode) {
    THstmt s(db);
    s.SetSQL(
        QStringLiteral("SELECT MAX(USERHOLNO) AS NEXT_HOL FROM QXHOLIDY WHERE usercode = :user"));
    s.ParamByName(QStringLiteral("user")) = userCode;
    s.Execute();
    if (!s.Fetch()) return 1;
    const QVariant highest = s.Column(0);
    return highest.isNull() ? 1 : highest.toDouble() + 1;
}
