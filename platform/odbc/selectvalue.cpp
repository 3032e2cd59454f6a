#include "platform/odbc/selectvalue.h"

#include "platform/odbc/hstmt.h"

QVariant SelectValue(THdbc& db, const QString& sql, const QVariantMap& params) {
    THstmt s(db);
    s.SetSQL(sql);
    for (auto it = params.begin(); it != params.end(); ++it) s.ParamByName(it.key()) = it.value();
    s.Execute();
    QVariant v = s.Fetch() ? s.Column(0) : QVariant();
    s.Close();
    return v;
}
