// TStatementRun: one statement run off the window's thread, so that the
// window stays usable and the user can stop it (the SQL worksheet, a saved
// query's result).
//
// The statement runs through TStoppableRun, on a connection of its own:
// the given connection is never used by the run's thread. Rows are read
// forward only, and only the first MaxRows of them are kept; Stop cancels
// the statement (see TStoppableRun::Stop) and ends the run.
//
//   TStatementRun run(db);
//   connect(&run, &TStatementRun::Finished, ...);
//   run.StartRaw("select * from qxcalls");
//   ... run.Stop();                     // from the window, while it runs
//   const TStatementResult& r = run.Result();
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <functional>

#include "platform/odbc/hstmt.h"
#include "platform/odbc/rowstore.h"
#include "platform/odbc/stoppablerun.h"

class THdbc;

struct TStatementResult {
    bool hasRows = false;          // the statement returned a result set
    QVector<TColumnInfo> columns;  // as the driver gives them, duplicate names kept
    TRowStore rows;                // the first rows, at most MaxRows
    bool capped = false;           // there were more rows than were read
    bool stopped = false;          // Stop ended the run
    QString error;                 // the message when the statement failed
    QString sqlState;
};

class TStatementRun : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRows = 10000;

    explicit TStatementRun(THdbc& db, QObject* parent = nullptr);

    int MaxRows = kMaxRows;
    // When set, the read runs inside it, on the run's thread and with the
    // run's connection (a read-only guard): it must call `read` once.
    std::function<void(THdbc& connection, const std::function<void()>& read)> Around;

    // Starts the statement exactly as typed: it takes no parameters and
    // "::" stays two colons.
    void StartRaw(const QString& text);
    // Starts a statement in the system's convention (":name", "::"), its
    // parameters given by name.
    void Start(const QString& sql, const QVariantMap& params);
    // Connecting the run's connection happens in Start and may throw; a
    // Start while a run goes on does nothing.
    bool Running() const { return run_.Running(); }
    // Cancels the running statement; Finished follows once the driver gave
    // it up. Until then it asks again now and then, for a stop that came
    // before the statement reached the driver.
    void Stop();
    const TStatementResult& Result() const { return result_; }
    // The result, moved out (its rows to a data set).
    TStatementResult TakeResult() { return std::move(result_); }

Q_SIGNALS:
    // The run ended: its rows, its error or its stop are in Result().
    void Finished();

private:
    struct Statement {
        QString text;
        bool raw = false;
        QVariantMap params;
    };
    void Begin(const Statement& statement);
    void Work(THdbc& connection, const Statement& statement);
    void Read(THdbc& connection, const Statement& statement, TStatementResult& r);

    TStatementResult result_;  // written by the run's thread until Finished
    TStoppableRun run_;        // stops and waits for the thread first when destroyed
};
