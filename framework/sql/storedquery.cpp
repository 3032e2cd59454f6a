/*
 * Both functions first make sure the text is a single SELECT and then run it inside RunReadOnly.
 * One collects rows through SelectRows with named parameters; the other executes the text raw.
 */
#include "framework/sql/storedquery.h"

#include "framework/sql/readonlyrun.h"
#include "framework/sql/singleselect.h"
#include "platform/odbc/hstmt.h"

TRows RunStoredSelect(THdbc& db, const TSqlDialect& dialect, const QString& sql,
                      const QVariantMap& params) {
    const QString statement = CheckSingleSelect(sql);
    TRows rows;
    RunReadOnly(db, dialect, [&] { rows = SelectRows(db, statement, params); });
    return rows;
}

void RunStoredSelectRaw(THdbc& db, const TSqlDialect& dialect, const QString& sql,
                        const std::function<void(THstmt&)>& read) {
    const QString statement = CheckSingleSelect(sql);
    RunReadOnly(db, dialect, [&] {
        THstmt s(db);
        s.SetRawSQL(statement);
        s.Execute();
        // The reader runs inside the guarded lambda, so every fetch happens before the read-only
        // run ends.
        read(s);
    });
}
