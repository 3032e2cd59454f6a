// TWorksheetRun: one statement of the SQL worksheet, run off the window's
// thread so that the window stays usable and the user can stop it.
//
// The statement runs through TStoppableRun, on a connection of its own:
// the logged-in connection is never used by the run's thread. Rows are read
// forward only, and only the first MaxRows of them are kept, as texts by
// column position; Stop cancels the statement in the driver and ends the
// run.
//
//   TWorksheetRun run(data.Hdbc1);
//   connect(&run, &TWorksheetRun::Finished, ...);
//   run.Start("select * from qxcalls");
//   ... run.Stop();                     // from the window, while it runs
//   const TWorksheetResult& r = run.Result();
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/odbc/stoppablerun.h"

class THdbc;

struct TWorksheetResult {
    bool hasRows = false;  // the statement returned a result set
    QStringList columns;   // names as the driver gives them, duplicates kept
    QVector<QStringList> rows;
    bool capped = false;   // there were more rows than were read
    bool stopped = false;  // Stop ended the run
    QString error;         // the driver's message when the statement failed
    QString sqlState;
};

class TWorksheetRun : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRows = 10000;

    explicit TWorksheetRun(THdbc& db, QObject* parent = nullptr);

    int MaxRows = kMaxRows;

    // Starts the statement, exactly as typed. Connecting its connection
    // happens here and may throw.
    void Start(const QString& text);
    bool Running() const { return run_.Running(); }
    // Cancels the running statement; Finished follows once the driver gave
    // it up (see TStoppableRun::Stop).
    void Stop() { run_.Stop(); }
    const TWorksheetResult& Result() const { return result_; }

Q_SIGNALS:
    // The run ended: its rows, its error or its stop are in Result().
    void Finished();

private:
    void Work(THdbc& connection, const QString& text);

    TWorksheetResult result_;  // written by the run's thread until Finished
    TStoppableRun run_;        // stops and waits for the thread first when destroyed
};
