// A data set opened on stored query text (a saved query's part, the query
// builder's preview) that runs off the window's thread (TStatementRun), so
// that the window stays usable and the user can stop it: exactly one SELECT
// (CheckSingleSelect), read-only (RunReadOnly on the run's own connection),
// at most MaxRows rows, values as named parameters. A text that is not one
// SELECT is refused with EStoredQuery and the data set stays closed.
//
// A new Start while a run goes on stops that run and drops its rows: a
// detail part that follows its master's current row reads only for the row
// it ends on.
//
//   TStoredSelectRun base(TMaster, dialect);
//   connect(&base, &TStoredSelectRun::Finished, this, [&] { ShowBase(); });
//   base.Start(sqlMaster);
//   detail.Start(sqlDetail, LinkedParams(db, sqlDetail, TMaster));
//   base.Stop();            // the user's Stop: the rows read so far show
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include "platform/odbc/statementrun.h"

class THdbc;
class TOEDataSet;
class TSqlDialect;

class TStoredSelectRun : public QObject {
    Q_OBJECT
public:
    TStoredSelectRun(TOEDataSet& set, const TSqlDialect& dialect, QObject* parent = nullptr);

    // At most this many rows are read (TStatementRun::kMaxRows).
    void SetMaxRows(int rows) { run_.MaxRows = rows; }

    // Closes the data set and starts the statement (the system's
    // convention: ":name" parameters, "::" one colon).
    void Start(const QString& sql, const QVariantMap& params = QVariantMap());
    // Ends the run; the rows read so far open the data set.
    void Stop();
    // Closes the data set; a run going on is stopped and its rows dropped.
    void Clear();
    bool Running() const { return run_.Running(); }

    // How the last run went, for the window: "Executing..." while it runs,
    // "First <n> rows shown" when there were more rows, "Stopped" after a
    // Stop, else empty.
    QString Status() const;
    // The refusal or the database's message when the last run failed.
    QString Error() const { return error_; }

Q_SIGNALS:
    // The run ended: the data set is open on its rows, or closed (with
    // Error() when it failed).
    void Finished();

private:
    void Launch();
    void Ended();

    TOEDataSet& set_;
    TStatementRun run_;
    QString sql_;
    QVariantMap params_;
    bool pending_ = false;  // a Start waits for the run before it to end
    bool dropped_ = false;  // the rows of the run going on are not wanted
    bool capped_ = false;
    bool stopped_ = false;
    int rows_ = 0;
    QString error_;
};

// The statement's parameters with the values of the master's current row
// (null where the master has no such column or no row).
QVariantMap LinkedParams(THdbc& db, const QString& sql, TOEDataSet& master);
