/*
 * Runs one piece of database work on a QThread of its own, over a streaming twin of the given
 * connection, and lets the window's thread cancel it. Start reads the twin's server process before
 * the thread starts, so that Stop can cancel through the given connection. On SQLite, Stop instead
 * calls the cancel function the work last set. A timer repeats Stop until the thread's finished
 * signal reaches Ended, which frees the thread, closes or keeps the connection and emits Finished.
 */
#include "platform/odbc/stoppablerun.h"

#include <QThread>

#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"

TStoppableRun::TStoppableRun(THdbc& db, QObject* parent) : QObject(parent), db_(db) {
    // Half a second between repeated stops, so that a cancel sent before the statement reached the
    // driver is sent again.
    stopAgain_.setInterval(500);
    connect(&stopAgain_, &QTimer::timeout, this, &TStoppableRun::Stop);
}

TStoppableRun::~TStoppableRun() {
    if (!thread_) return;
    // Without this, the queued finished signal could reach Ended on an object already being
    // destroyed.
    disconnect(thread_, nullptr, this, nullptr);
    while (!thread_->wait(200)) Stop();
    delete thread_;
    thread_ = nullptr;
}

void TStoppableRun::Start(std::function<void(THdbc& connection)> work) {
    if (thread_) return;
    stopping_ = false;
    if (!connection_) connection_ = db_.TakeStreamingTwin();
    // The server's process of the run's connection, for stopping it from the
    // given one: a call on the run's own connection would wait for the
    // running statement.
    serverProcess_ = 0;
    // SQLite has no server process, so serverProcess_ stays 0 and Stop falls back to the work's
    // cancel function.
    if (!connection_->IsSqlite())
        serverProcess_ =
            SelectValue(*connection_, QStringLiteral("select pg_backend_pid()")).toLongLong();
    // connection_ is used by the new thread from here on, so it must not be replaced or reset
    // until Ended.
    thread_ = QThread::create([this, work = std::move(work)] { work(*connection_); });
    // Queued, so Ended runs on this object's thread and not on the thread that just finished.
    connect(thread_, &QThread::finished, this, &TStoppableRun::Ended, Qt::QueuedConnection);
    thread_->start();
}

void TStoppableRun::Stop() {
    if (!thread_) return;
    stopping_ = true;
    if (!stopAgain_.isActive()) stopAgain_.start();
    if (serverProcess_ > 0) {
        try {
            // This goes through db_, because connection_ is busy with the running statement.
            SelectValue(db_, QStringLiteral("select pg_cancel_backend(CAST(:pid AS INTEGER))"),
                        {{QStringLiteral("pid"), int(serverProcess_)}});
        } catch (const std::exception&) {
            // asked again by the timer
        }
        return;
    }
    // Holding the lock keeps SetCancel on the work's thread from replacing cancel_ while it is
    // being called.
    std::lock_guard<std::mutex> hold(cancelLock_);
    if (cancel_) cancel_();
}

void TStoppableRun::SetCancel(std::function<void()> cancel) {
    std::lock_guard<std::mutex> hold(cancelLock_);
    cancel_ = std::move(cancel);
}

void TStoppableRun::Ended() {
    stopAgain_.stop();
    delete thread_;
    thread_ = nullptr;
    SetCancel({});
    // A stopped statement may leave the connection in any state, so it is closed rather than kept
    // for the next run.
    if (stopping_)
        connection_.reset();
    else
        db_.KeepStreamingTwin(std::move(connection_));
    Q_EMIT Finished();
}
