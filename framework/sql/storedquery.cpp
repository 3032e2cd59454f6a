#include "framework/sql/storedquery.h"

#include "framework/sql/readonlyrun.h"
#include "framework/sql/singleselect.h"

TRows RunStoredSelect(THdbc& db, const TSqlDialect& dialect, const QString& sql,
                      const QVariantMap& params) {
    const QString statement = CheckSingleSelect(sql);
    TRows rows;
    RunReadOnly(db, dialect, [&] { rows = SelectRows(db, statement, params); });
    return rows;
}
