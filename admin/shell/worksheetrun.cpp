#include "admin/shell/worksheetrun.h"

#include <QThread>

#include "platform/odbc/cell.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/reader.h"
#include "platform/odbc/selectvalue.h"

TWorksheetRun::TWorksheetRun(THdbc& db, QObject* parent) : QObject(parent), db_(db) {
    stopAgain_.setInterval(500);
    connect(&stopAgain_, &QTimer::timeout, this, &TWorksheetRun::Stop);
}

TWorksheetRun::~TWorksheetRun() {
    if (!thread_) return;
    disconnect(thread_, nullptr, this, nullptr);
    while (!thread_->wait(200)) Stop();
    delete thread_;
    thread_ = nullptr;
}

void TWorksheetRun::Start(const QString& text) {
    if (thread_) return;
    result_ = TWorksheetResult();
    stopping_ = false;
    if (!connection_) connection_ = db_.TakeStreamingTwin();
    // The server's process of the run's connection, for stopping it from
    // another connection: a call on the run's own connection would wait
    // for the running statement.
    serverProcess_ = 0;
    if (!connection_->IsSqlite())
        serverProcess_ =
            SelectValue(*connection_, QStringLiteral("select pg_backend_pid()")).toLongLong();
    thread_ = QThread::create([this, text] { Work(text); });
    connect(thread_, &QThread::finished, this, &TWorksheetRun::Ended, Qt::QueuedConnection);
    thread_->start();
}

void TWorksheetRun::Stop() {
    if (!thread_) return;
    stopping_ = true;
    if (!stopAgain_.isActive()) stopAgain_.start();
    if (serverProcess_ > 0) {
        try {
            SelectValue(db_, QStringLiteral("select pg_cancel_backend(CAST(:pid AS INTEGER))"),
                        {{QStringLiteral("pid"), int(serverProcess_)}});
        } catch (const std::exception&) {
            // asked again by the timer
        }
        return;
    }
    std::lock_guard<std::mutex> hold(readerLock_);
    if (reader_) reader_->Cancel();
}

// On the run's thread: touches only the run's own connection and result.
void TWorksheetRun::Work(const QString& text) {
    TWorksheetResult r;
    try {
        TOEReader reader(*connection_);
        reader.SetRawSQL(text);
        {
            std::lock_guard<std::mutex> hold(readerLock_);
            reader_ = &reader;
        }
        struct Unpublish {
            TWorksheetRun* run;
            ~Unpublish() {
                std::lock_guard<std::mutex> hold(run->readerLock_);
                run->reader_ = nullptr;
            }
        } unpublish{this};
        if (!stopping_ && reader.OpenIfResult()) {
            r.hasRows = true;
            for (int c = 0; c < reader.ColumnCount(); ++c) r.columns << reader.ColumnInfo(c).name;
            while (!stopping_ && reader.Next()) {
                if (r.rows.size() >= MaxRows) {
                    r.capped = true;
                    break;
                }
                QStringList row;
                row.reserve(reader.ColumnCount());
                for (int c = 0; c < reader.ColumnCount(); ++c)
                    row << odbccell::ToString(reader.Cell(c));
                r.rows << row;
            }
        }
        reader.Close();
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

void TWorksheetRun::Ended() {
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
