// TWorksheetRun: one statement of the SQL worksheet, run off the window's
// thread so that the window stays usable and the user can stop it.
//
// The statement runs on a connection of its own (a streaming twin of the
// logged-in one, see THdbc::TakeStreamingTwin): the logged-in connection is
// never used by the run's thread. Rows are read forward only, and only the
// first MaxRows of them are kept, as texts by column position; Stop cancels
// the statement and ends the run (on a server through the logged-in
// connection, at once, whatever the run's connection is doing).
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
#include <QTimer>
#include <QVector>
#include <atomic>
#include <memory>
#include <mutex>

class QThread;
class THdbc;
class TOEReader;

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
    ~TWorksheetRun() override;  // stops a run and waits for its end

    int MaxRows = kMaxRows;

    // Starts the statement, exactly as typed. Connecting its connection
    // happens here and may throw.
    void Start(const QString& text);
    bool Running() const { return thread_ != nullptr; }
    // Cancels the running statement; Finished follows once the driver gave
    // it up. Until then it asks again now and then, for a stop that came
    // before the statement reached the driver.
    void Stop();
    const TWorksheetResult& Result() const { return result_; }

Q_SIGNALS:
    // The run ended: its rows, its error or its stop are in Result().
    void Finished();

private:
    void Work(const QString& text);
    void Ended();

    THdbc& db_;
    std::unique_ptr<THdbc> connection_;
    QThread* thread_ = nullptr;
    QTimer stopAgain_;
    TWorksheetResult result_;
    std::atomic<bool> stopping_{false};
    qint64 serverProcess_ = 0;  // the server's process of connection_, 0 on SQLite
    std::mutex readerLock_;
    TOEReader* reader_ = nullptr;  // while the thread reads; guarded by readerLock_
};
