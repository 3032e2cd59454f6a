#include "framework/sql/reportquery.h"

#include "framework/sql/sqldialect.h"
#include "framework/sql/storedquery.h"
#include "platform/odbc/hdbc.h"
#include "platform/report/reportfile.h"

TReportData RunReport(const TReportFile& file, TSelection& selection, THdbc& db) {
    db.Connect();
    const TSqlDialect& dialect =
        TSqlDialect::ForKind(db.IsSqlite() ? QStringLiteral("F") : QStringLiteral("C2"));
    TReportData data;
    RunStoredSelectRaw(db, dialect, file.Sql,
                       [&](THstmt& query) { data = ReadReport(file, selection, query); });
    return data;
}
