/*
 * Runs one statement on a fresh THstmt with the named parameters bound, and reads the driver's
 * changed-row count before closing it.
 */
#include "platform/odbc/exec.h"

#include "platform/odbc/hstmt.h"
#include "platform/odbc/statementparams.h"

long Exec(THdbc& db, const QString& sql, const QVariantMap& params) {
    THstmt s(db);
    s.SetSQL(sql);
    SetParams(s, params);
    s.Execute();
    const long changed = s.RowCount();
    s.Close();
    return changed;
}
