#include "framework/sql/reportquery.h"

#include "framework/sql/sqldialect.h"
#include "framework/sql/storedquery.h"
#include "platform/odbc/hdbc.h"
#include "platform/report/reporterror.h"
#include "platform/report/reportfile.h"

namespace {

QString Statement(const QString& sql, const QString& kind) {
    if (sql.trimmed().isEmpty())
        throw EReportError(
            QStringLiteral("The report has no query for database kind %1").arg(kind));
    return sql;
}

}  // namespace

TReportData RunReport(const TReportFile& file, TSelection& selection, THdbc& db) {
    db.Connect();
    return RunReport(
        file, selection, db,
        TSqlDialect::ForKind(db.IsSqlite() ? QStringLiteral("F") : QStringLiteral("C2")));
}

TReportData RunReport(const TReportFile& file, TSelection& selection, THdbc& db,
                      const TSqlDialect& dialect,
                      const std::function<bool(int records)>& progress) {
    db.Connect();
    const QString kind = dialect.Kind();
    TReadOptions options;
    options.Progress = progress;
    for (const TSubreport& sub : file.Subreports)
        RunStoredSelectRaw(db, dialect, Statement(sub.SqlFor(kind), kind),
                           [&](THstmt& query) { options.Subreports << ReadSubreport(sub, query); });
    TReportData data;
    RunStoredSelectRaw(db, dialect, Statement(file.SqlFor(kind), kind),
                       [&](THstmt& query) { data = ReadReport(file, selection, query, options); });
    return data;
}
