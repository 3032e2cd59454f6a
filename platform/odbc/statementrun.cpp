#include "platform/odbc/statementrun.h"

#include <QThread>

#include "platform/odbc/errors.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/reader.h"

TStatementRun::TStatementRun(THdbc& db, QObject* parent) : QObject(parent), db_(db) {
    stopAgain_.setInterval(500);
    connect(&stopAgain_, &QTimer::timeout, this, &TStatementRun::Stop);
}

TStatementRun::~TStatementRun() {
    if (!thread_) return;
    disconnect(thread_, nullptr, this, nullptr);
    while (!thread_->wait(200)) Stop();
    delete thread_;
    thread_ = nullptr;
}

void TStatementRun::StartRaw(const QString& text) { Begin({text, true, {}}); }

void TStatementRun::Start(const QString& sql, const QVariantMap& params) {
    Begin({sql, false, params});
}

void TStatementRun::Begin(const Statement& statement) {
    if (thread_) return;
    result_ = TStatementResult();
    stopping_ = false;
    if (!connection_) connection_ = db_.TakeStreamingTwin();
    thread_ = QThread::create([this, statement] { Work(statement); });
    connect(thread_, &QThread::finished, this, &TStatementRun::Ended, Qt::QueuedConnection);
    thread_->start();
}

void TStatementRun::Stop() {
    if (!thread_) return;
    stopping_ = true;
    if (!stopAgain_.isActive()) stopAgain_.start();
    std::lock_guard<std::mutex> hold(readerLock_);
    if (reader_) reader_->Cancel();
}

// On the run's thread: touches only the run's own connection and result.
void TStatementRun::Work(const Statement& statement) {
    TStatementResult r;
    try {
        if (Around)
            Around(*connection_, [&] { Read(statement, r); });
        else
            Read(statement, r);
    } catch (const EOdbcError& e) {
        r.error = e.Message();
        r.sqlState = e.SqlState();
    } catch (const std::exception& e) {
        r.error = ExceptionMessage(e);
    }
    r.stopped = stopping_;
    if (r.stopped) r.capped = false;
    result_ = std::move(r);
}

void TStatementRun::Read(const Statement& statement, TStatementResult& r) {
    TOEReader reader(*connection_);
    if (statement.raw) {
        reader.SetRawSQL(statement.text);
    } else {
        reader.SetSQL(statement.text);
        for (auto it = statement.params.begin(); it != statement.params.end(); ++it)
            reader.ParamByName(it.key()) = it.value();
    }
    {
        std::lock_guard<std::mutex> hold(readerLock_);
        reader_ = &reader;
    }
    struct Unpublish {
        TStatementRun* run;
        ~Unpublish() {
            std::lock_guard<std::mutex> hold(run->readerLock_);
            run->reader_ = nullptr;
        }
    } unpublish{this};
    if (!stopping_ && reader.OpenIfResult()) {
        r.hasRows = true;
        const int columns = reader.ColumnCount();
        for (int c = 0; c < columns; ++c) r.columns << reader.ColumnInfo(c);
        r.rows.SetColumnCount(columns);
        const std::function<TCell(int)> cellAt = [&reader](int c) { return reader.Cell(c); };
        while (!stopping_ && reader.Next()) {
            if (r.rows.Count() >= MaxRows) {
                r.capped = true;
                break;
            }
            r.rows.Append(cellAt);
        }
    }
    reader.Close();
}

void TStatementRun::Ended() {
    stopAgain_.stop();
    delete thread_;
    thread_ = nullptr;
    // The connection is given back for the next reader when it is still
    // sound; a stopped statement may have left it in any state.
    if (result_.stopped)
        connection_.reset();
    else
        db_.KeepStreamingTwin(std::move(connection_));
    Q_EMIT Finished();
}
