/*
 * Checks a report file's statements and runs a report: the main SELECT, narrowed by the user's
 * selection, and each subreport's SELECT, which is read either for the link values given or read
 * whole once and then reused. All reading happens inside RunReadOnly, so the report's statements
 * cannot change data. TRunningStatements keeps a stack of executing statements; each Told reports
 * the innermost one to the running callback when it is made and when it ends, so a caller can
 * cancel whatever is running. ReadLinked is handed to ReadReport in its options and reads the
 * subreport rows.
 */
#include "framework/sql/reportquery.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <vector>

#include "framework/sql/readonlyrun.h"
#include "framework/sql/selectedstatement.h"
#include "framework/sql/singleselect.h"
#include "framework/sql/sqldialect.h"
#include "framework/sql/storedqueryerror.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/sqltext.h"
#include "platform/report/reporterror.h"
#include "platform/report/reportfile.h"
#include "platform/report/selection.h"

namespace {

QString Statement(const QString& sql, const QString& kind) {
    if (sql.trimmed().isEmpty())
        throw EReportError(
            QStringLiteral("The report has no query for database kind %1").arg(kind));
    return sql;
}

void CheckStatement(const QString& sql) {
    // An empty statement passes the load check, since a file may lack a query for some kinds; only
    // running for such a kind fails, in Statement.
    if (sql.trimmed().isEmpty()) return;
    try {
        CheckSingleSelect(sql);
    } catch (const EStoredQuery& e) {
        // The EStoredQuery is recast, so loading a report raises only EReportError.
        throw EReportError(QStringLiteral("sql must be one SELECT: %1").arg(e.Message()));
    }
}

void CheckStatements(const QString& portable, const QMap<QString, QString>& byKind) {
    CheckStatement(portable);
    for (const QString& sql : byKind) CheckStatement(sql);
}

bool IsPlainName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// The statement of a subreport narrowed to the rows of some link values:
// the checked SELECT as a derived table, filtered on its link columns with
// one parameter per value. Empty when it cannot be narrowed safely: a link
// column that is not a plain name, or a "?" in the text.
QString NarrowedSql(const QString& checked, const TSubreport& sub, int values) {
    // Link column names go into the text without quoting, so any name that is not plain stops
    // narrowing.
    for (const auto& link : sub.Link)
        if (!IsPlainName(link.first)) return QString();
    const QString inner = AsWrittenSql(checked);
    if (!ParseSql(inner).markers.isEmpty()) return QString();
    QString where;
    if (sub.Link.size() == 1) {
        QStringList markers;
        // Example with one link column and three values: "q.callno in (:l0_0, :l1_0, :l2_0)".
        for (int v = 0; v < values; ++v) markers << QStringLiteral(":l%1_0").arg(v);
        where = QStringLiteral("q.%1 in (%2)").arg(sub.Link.first().first, markers.join(", "));
    } else {
        QStringList alternatives;
        for (int v = 0; v < values; ++v) {
            QStringList parts;
            for (int c = 0; c < sub.Link.size(); ++c)
                parts << QStringLiteral("q.%1 = :l%2_%3").arg(sub.Link.at(c).first).arg(v).arg(c);
            alternatives << QLatin1Char('(') + parts.join(QStringLiteral(" and ")) +
                                QLatin1Char(')');
        }
        where = alternatives.join(QStringLiteral(" or "));
    }
    // The newline before ")" keeps a line comment at the end of the inner statement from hiding
    // the closing bracket and the filter.
    return QStringLiteral("select * from (") + inner + QStringLiteral("\n) q where ") + where;
}

// The statements running now, innermost last: the caller is told the
// innermost one, so that it can cancel it from another thread.
class TRunningStatements {
public:
    explicit TRunningStatements(const std::function<void(THstmt*)>& tell) : tell_(tell) {}
    class Told {
    public:
        Told(TRunningStatements& all, THstmt& s) : all_(all) {
            all_.open_.push_back(&s);
            all_.Tell();
        }
        ~Told() {
            all_.open_.pop_back();
            all_.Tell();
        }
        Told(const Told&) = delete;
        Told& operator=(const Told&) = delete;

    private:
        TRunningStatements& all_;
    };

private:
    void Tell() {
        // Null tells the caller that no statement is running any more.
        if (tell_) tell_(open_.empty() ? nullptr : open_.back());
    }
    // Held by reference: the callback passed in must outlive this object, as RunReport's parameter
    // does.
    const std::function<void(THstmt*)>& tell_;
    std::vector<THstmt*> open_;
};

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

const TSqlDialect& ConnectionDialect(THdbc& db) {
    db.Connect();
    // Only two dialects come from here: "F" for an SQLite connection and "C2" for any other.
    return TSqlDialect::ForKind(db.IsSqlite() ? QStringLiteral("F") : QStringLiteral("C2"));
}

TReportData RunReport(const TReportFile& file, TSelection& selection, THdbc& db) {
    return RunReport(file, selection, db, ConnectionDialect(db));
}

TReportData RunReport(const TReportFile& file, TSelection& selection, THdbc& db,
                      const TSqlDialect& dialect, const std::function<bool(int records)>& progress,
                      const std::function<void(THstmt*)>& running) {
    db.Connect();
    const QString kind = dialect.Kind();
    // The main statement and every subreport statement are checked before anything runs, so a bad
    // subreport stops the report before the main query executes.
    const QString main = CheckSingleSelect(Statement(file.SqlFor(kind), kind));
    QStringList subs;
    for (const TSubreport& sub : file.Subreports)
        subs << CheckSingleSelect(Statement(sub.SqlFor(kind), kind));
    TRunningStatements open(running);
    // A subreport that cannot be narrowed to link values is read whole, once.
    QVector<std::optional<TSubreportRows>> whole(subs.size());
    TReadOptions options;
    options.Progress = progress;
    options.ReadLinked = [&](int i, const QVector<QVector<QVariant>>& links) {
        const TSubreport& sub = file.Subreports.at(i);
        const QString narrowed = NarrowedSql(subs.at(i), sub, int(links.size()));
        // Only whole reads are cached; a narrowed read depends on the link values, so it runs each
        // time.
        if (narrowed.isEmpty() && whole.at(i)) return *whole.at(i);
        THstmt s(db);
        if (narrowed.isEmpty()) {
            s.SetRawSQL(subs.at(i));
        } else {
            s.SetSQL(narrowed);
            for (int v = 0; v < links.size(); ++v)
                for (int c = 0; c < sub.Link.size(); ++c)
                    s.ParamByName(QStringLiteral("l%1_%2").arg(v).arg(c)) =
                        ExactNumber(links.at(v).at(c));
        }
        // The statement counts as running from Execute through ReadSubreport, and is dropped when
        // this call returns.
        const TRunningStatements::Told told(open, s);
        s.Execute();
        TSubreportRows rows = ReadSubreport(sub, s);
        if (narrowed.isEmpty()) whole[i] = rows;
        return rows;
    };
    TReportData data;
    RunReadOnly(db, dialect, [&] {
        const QVector<TColumnCondition> conditions = selection.ColumnConditions();
        const bool sqlite = db.IsSqlite();
        // True for every server kind except "C1".
        const bool postgres = !sqlite && dialect.Kind() != QLatin1String("C1");
        // A text or a date-time goes into the statement only for a column of
        // its kind: the statement's columns are learnt without reading a row.
        QHash<QString, TSelectionColumn::Kind> kinds;
        // The probe runs only when some condition needs a column's kind and the connection is
        // SQLite or a "postgres" kind.
        if ((sqlite || postgres) && std::any_of(conditions.begin(), conditions.end(),
                                                [](const auto& c) { return NeedsColumnKind(c); })) {
            THstmt probe(db);
            // "where 1 = 0" returns no rows, yet the executed statement still describes its
            // columns.
            probe.SetRawSQL(QStringLiteral("select * from (") + main +
                            QStringLiteral("\n) q where 1 = 0"));
            const TRunningStatements::Told told(open, probe);
            probe.Execute();
            for (const TSelectionColumn& c : SelectionColumns(probe))
                kinds.insert(c.Name.toLower(), kinds.contains(c.Name.toLower())
                                                   ? TSelectionColumn::Boolean  // named twice
                                                   : c.Type);
        }
        const TSelectedStatement narrowed =
            SelectedStatement(main, conditions, kinds, sqlite, postgres);
        THstmt s(db);
        // An empty result leaves the checked main statement to run unfiltered as raw text, with no
        // parameters bound.
        if (narrowed.Sql.isEmpty()) {
            s.SetRawSQL(main);
        } else {
            s.SetSQL(narrowed.Sql);
            for (auto p = narrowed.Params.begin(); p != narrowed.Params.end(); ++p)
                s.ParamByName(p.key()) = p.value();
        }
        const TRunningStatements::Told told(open, s);
        s.Execute();
        // data is filled inside the read-only run; RunReadOnly then restores the connection before
        // the result is returned.
        data = ReadReport(file, selection, s, options);
    });
    return data;
}
