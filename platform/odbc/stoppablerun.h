// TStoppableRun: database work run off the window's thread, so that the
// window stays usable and the user can stop it.
//
// The work runs on a connection of its own (a streaming twin of the one
// given, see THdbc::TakeStreamingTwin): the given connection is never used
// by the run's thread. While a statement runs, the work tells the run how
// to cancel it (SetCancel); Stop cancels it in the driver (on a server,
// through the given connection, so the window never waits on the running
// statement) and the work sees Stopping() between rows. Finished comes on the window's thread once
// the work ended. A connection whose work was stopped is closed, as the statement may have left it
// in any state; otherwise it is kept for the next run.
//
//   TStoppableRun run(db);
//   connect(&run, &TStoppableRun::Finished, ...);
//   run.Start([&](THdbc& connection) { ... run.SetCancel(...); ... });
//   ... run.Stop();                     // from the window, while it runs
#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QThread;
class THdbc;

class TStoppableRun : public QObject {
    Q_OBJECT
public:
    explicit TStoppableRun(THdbc& db, QObject* parent = nullptr);
    ~TStoppableRun() override;  // stops a run and waits for its end

    // Starts the work on a thread of its own. Connecting the run's
    // connection happens here and may throw. Ignored while a run goes on.
    void Start(std::function<void(THdbc& connection)> work);
    bool Running() const { return thread_ != nullptr; }
    // Cancels the running statement; Finished follows once the work ended.
    // Until then it asks again now and then, for a stop that came before
    // the statement reached the driver.
    void Stop();
    // Whether Stop was asked during this run; safe on the work's thread.
    bool Stopping() const { return stopping_; }
    // On the work's thread: how to cancel the statement it runs now; an
    // empty function once none runs.
    void SetCancel(std::function<void()> cancel);

Q_SIGNALS:
    void Finished();

private:
    void Ended();

    THdbc& db_;
    std::unique_ptr<THdbc> connection_;
    QThread* thread_ = nullptr;
    QTimer stopAgain_;
    std::atomic<bool> stopping_{false};
    qint64 serverProcess_ = 0;  // the server's process of connection_, 0 on SQLite
    std::mutex cancelLock_;
    std::function<void()> cancel_;  // guarded by cancelLock_
};
