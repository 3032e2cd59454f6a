/*
 * Runs one stored SELECT on a TStatementRun and opens the data set on the rows it hands back.
 * Start checks the text, then either launches at once or, while an earlier run is still going,
 * stops that run and leaves pending_ set so that Ended launches the new one. dropped_ marks a run
 * whose rows must not reach the data set. Ended reads the run's result only when neither flag is
 * set, then emits Finished. LinkedParams fills a detail statement's parameters from a master row.
 */
#include "client/queries/storedselectrun.h"

#include "framework/sql/readonlyrun.h"
#include "framework/sql/singleselect.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/hstmt.h"

TStoredSelectRun::TStoredSelectRun(TOEDataSet& set, const TSqlDialect& dialect, QObject* parent)
    : QObject(parent), set_(set), run_(*set.Hdbc()) {
    // The lambda keeps a reference to dialect, so the dialect must outlive this object.
    run_.Around = [&dialect](THdbc& connection, const std::function<void()>& read) {
        RunReadOnly(connection, dialect, read);
    };
    connect(&run_, &TStatementRun::Finished, this, &TStoredSelectRun::Ended);
}

void TStoredSelectRun::Start(const QString& sql, const QVariantMap& params) {
    set_.Close();
    error_.clear();
    capped_ = stopped_ = false;
    // A refusal thrown here leaves the set closed and neither starts nor stops a run.
    sql_ = CheckSingleSelect(sql);
    params_ = params;
    pending_ = true;
    if (run_.Running()) {
        run_.Stop();  // Ended starts this one
        return;
    }
    Launch();
}

void TStoredSelectRun::Launch() {
    pending_ = false;
    dropped_ = false;
    try {
        run_.Start(sql_, params_);
    } catch (const std::exception& e) {
        // A failure to start reaches the window the same way a run's end does: through Error() and
        // Finished.
        error_ = ExceptionMessage(e);
        Q_EMIT Finished();
    }
}

void TStoredSelectRun::Stop() {
    if (pending_) {
        // The run that ends was for an earlier Start: its rows are not shown.
        pending_ = false;
        dropped_ = stopped_ = true;
    }
    run_.Stop();
}

void TStoredSelectRun::Clear() {
    set_.Close();
    pending_ = false;
    error_.clear();
    capped_ = stopped_ = false;
    if (!run_.Running()) return;
    dropped_ = true;
    run_.Stop();
}

void TStoredSelectRun::Ended() {
    // A Start came while this run went on, so its result is never taken and the new statement
    // starts instead.
    if (pending_) {
        Launch();
        return;
    }
    if (dropped_) {
        dropped_ = false;
        Q_EMIT Finished();
        return;
    }
    TStatementResult r = run_.TakeResult();
    stopped_ = r.stopped;
    capped_ = r.capped;
    // Counted before the rows are moved into the set.
    rows_ = r.rows.Count();
    // An error from a stopped run is not reported, and the rows read before the stop open the set
    // instead.
    if (!r.error.isEmpty() && !r.stopped)
        error_ = r.error;
    else if (r.hasRows)
        set_.OpenOn(r.columns, std::move(r.rows));
    Q_EMIT Finished();
}

QString TStoredSelectRun::Status() const {
    // Running outranks Stopped, which outranks the row cap.
    if (run_.Running()) return QStringLiteral("Executing...");
    if (stopped_) return QStringLiteral("Stopped");
    if (capped_) return QStringLiteral("First %1 rows shown").arg(rows_);
    return QString();
}

QVariantMap LinkedParams(THdbc& db, const QString& sql, TOEDataSet& master) {
    THstmt parsed(db);
    parsed.SetSQL(sql);
    QVariantMap params;
    const bool onRow = master.Active() && !master.IsEmpty();
    // The statement is only parsed here, to learn its parameter names. A name the master lacks
    // gets a null value, and so does every name while the master is closed or empty.
    for (const QString& name : parsed.ParamNames()) {
        TField* field = onRow ? master.FindField(name) : nullptr;
        params[name] = field ? field->Value() : QVariant();
    }
    return params;
}
