/*
 * Opens a data set on one checked SELECT in a single synchronous call, read-only and with named
 * parameter values. LinkedParams builds those values from a master's current row.
 */
#include "client/queries/storedselectset.h"

#include "framework/sql/readonlyrun.h"
#include "framework/sql/singleselect.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/hstmt.h"

void OpenStoredSelect(TOEDataSet& set, const TSqlDialect& dialect, const QString& sql,
                      const QVariantMap& params) {
    set.Close();
    const QString statement = CheckSingleSelect(sql);
    set.SetSQL(statement);
    // Values are set after SetSQL, because the statement text defines the parameters they bind to.
    for (auto it = params.begin(); it != params.end(); ++it) set.ParamByName(it.key()) = it.value();
    // The open is the only step done inside the read-only run.
    RunReadOnly(*set.Hdbc(), dialect, [&] { set.Open(); });
}

QVariantMap LinkedParams(THdbc& db, const QString& sql, TOEDataSet& master) {
    THstmt parsed(db);
    parsed.SetSQL(sql);
    QVariantMap params;
    const bool onRow = master.Active() && !master.IsEmpty();
    for (const QString& name : parsed.ParamNames()) {
        TField* field = onRow ? master.FindField(name) : nullptr;
        params[name] = field ? field->Value() : QVariant();
    }
    return params;
}
