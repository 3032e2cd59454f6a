// The key an import in update mode walks the target by: the columns of its
// first unique index. A table without one can only be appended to.
#pragma once

#include <QString>
#include <QStringList>

class THdbc;

QStringList UpdateKeyOf(THdbc& db, const QString& table);
