#include "framework/sql/fullname.h"

#include <QStringList>

#include "framework/sql/sqldialect.h"

QString FullNameExpression(const TSqlDialect& dialect, const QString& table,
                           const QString& surnameColumn) {
    const QString prefix = table.isEmpty() ? QString() : table + QLatin1Char('.');
    return dialect.Concat({QStringLiteral("rtrim(%1firstname)").arg(prefix), QStringLiteral("' '"),
                           prefix + surnameColumn});
}
