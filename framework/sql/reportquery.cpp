#include "framework/sql/reportquery.h"

#include "framework/sql/singleselect.h"
#include "framework/sql/sqldialect.h"
#include "framework/sql/storedquery.h"
#include "framework/sql/storedqueryerror.h"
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

void CheckStatement(const QString& sql) {
    if (sql.trimmed().isEmpty()) return;
    try {
        CheckSingleSelect(sql);
    } catch (const EStoredQuery& e) {
        throw EReportError(QStringLiteral("sql must be one SELECT: %1").arg(e.Message()));
    }
}

void CheckStatements(const QString& portable, const QMap<QString, QString>& byKind) {
    CheckStatement(portable);
    for (const QString& sql : byKind) CheckStatement(sql);
}

}  // namespace

void CheckReportStatements(const TReportFile& file) {
    CheckStatements(file.Sql, file.SqlByKind);
    for (const TSubreport& sub : file.Subreports) CheckStatements(sub.Sql, sub.SqlByKind);
}

TReportFile LoadReportFile(const QString& path) {
    TReportFile file = TReportFile::Load(path);
    try {
        CheckReportStatements(file);
    } catch (const EReportError& e) {
        throw EReportError(
            QStringLiteral("Report file %1: %2").arg(path, QString::fromUtf8(e.what())));
    }
    return file;
}

TReportData RunReport(const TReportFile& file, TSelection& selection, THdbc& db) {
    db.Connect();
    return RunReport(
        file, selection, db,
        TSqlDialect::ForKind(db.IsSqlite() ? QStringLiteral("F") : QStringLiteral("C2")));
}

TReportData RunReport(const TReportFile& file, TSelection& selection, THdbc& db,
                      const TSqlDialect& dialect, const std::function<bool(int records)>& progress,
                      const std::function<void(THstmt*)>& running) {
    db.Connect();
    const QString kind = dialect.Kind();
    TReadOptions options;
    options.Progress = progress;
    for (const TSubreport& sub : file.Subreports)
        RunStoredSelectRaw(
            db, dialect, Statement(sub.SqlFor(kind), kind),
            [&](THstmt& query) { options.Subreports << ReadSubreport(sub, query); }, running);
    TReportData data;
    RunStoredSelectRaw(
        db, dialect, Statement(file.SqlFor(kind), kind),
        [&](THstmt& query) { data = ReadReport(file, selection, query, options); }, running);
    return data;
}
