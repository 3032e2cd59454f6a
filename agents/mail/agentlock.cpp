/*
 * Takes and releases the one-agent lock in the way the connection allows. That is an
 * open-file-description lock on a file beside a SQLite database, a PostgreSQL session advisory
 * lock, or for other servers a global temporary table created on the connection. Take stores the
 * kind and the connection so Release undoes the same way, and the destructor releases while
 * swallowing any error.
 */
#include "agents/mail/agentlock.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

namespace quenmail {

namespace {

// First key of the agent's advisory lock ("QXMA"); the login locks use
// another, so the two never meet.
constexpr int kAdvisoryClass = 0x51584D41;
constexpr int kAdvisoryName = 1;

// Throws EOdbcError when the query returns no row; otherwise it gives the first column as an int.
int SelectInt(THdbc& db, const QString& sql) {
    THstmt s(db);
    s.SetSQL(sql);
    s.Execute();
    if (!s.Fetch()) throw EOdbcError(QStringLiteral("No result from: %1").arg(sql));
    return s.Column(0).toInt();
}

bool IsPostgres(const THdbc& db) {
    return db.DriverName().contains(QLatin1String("psql"), Qt::CaseInsensitive);
}

}  // namespace

TAgentLock::~TAgentLock() {
    try {
        Release();
    } catch (...) {
    }
}

// A second Take while the lock is held returns true at once, on the connection first used.
bool TAgentLock::Take(THdbc& db) {
    if (held_) return true;
    db_ = &db;
    if (db.IsSqlite()) {
        kind_ = Kind::File;
        const QString dir = QFileInfo(db.DatabaseName()).absolutePath();
        const QByteArray path =
            QFile::encodeName(QDir(dir).filePath(QStringLiteral("QUENMAIL.LCK")));
        // O_NOFOLLOW refuses a symbolic link at the lock path, and O_CREAT makes the file on first
        // use.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0)
            throw std::runtime_error(
                QStringLiteral("Cannot open %1: %2")
                    .arg(QString::fromLocal8Bit(path), QString::fromLocal8Bit(std::strerror(errno)))
                    .toStdString());
        // The zeroed flock has l_start and l_len 0, which locks the whole file however long it
        // becomes.
        struct flock fl;
        std::memset(&fl, 0, sizeof fl);
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        // Open-file-description locks: a second open of the file conflicts
        // even within this process.
        if (fcntl(fd, F_OFD_SETLK, &fl) != 0) {
            ::close(fd);
            return false;
        }
        fd_ = fd;
        held_ = true;
        return true;
    }
    if (IsPostgres(db)) {
        kind_ = Kind::Advisory;
        // pg_try_advisory_lock returns at once instead of waiting, so a lock held elsewhere yields
        // false.
        held_ = SelectInt(db, QStringLiteral(
                                  "select case when pg_try_advisory_lock(%1, %2) then 1 else 0 end")
                                  .arg(kAdvisoryClass)
                                  .arg(kAdvisoryName)) == 1;
        return held_;
    }
    kind_ = Kind::TempTable;
    try {
        db.ExecSQL(QStringLiteral("create table ##QUENMAIL (d char)"));
        held_ = true;
    } catch (const EOdbcError&) {
        held_ = false;
    }
    return held_;
}

void TAgentLock::Release() {
    if (!held_) return;
    // held_ is cleared first, so a Release whose unlock throws is not tried again.
    held_ = false;
    switch (kind_) {
        case Kind::File:
            ::close(fd_);
            fd_ = -1;
            break;
        case Kind::Advisory:
            // Without an open connection nothing is sent: the session lock and the temporary table
            // end with the session.
            if (db_ && db_->Connected())
                SelectInt(*db_, QStringLiteral(
                                    "select case when pg_advisory_unlock(%1, %2) then 1 else 0 end")
                                    .arg(kAdvisoryClass)
                                    .arg(kAdvisoryName));
            break;
        case Kind::TempTable:
            if (db_ && db_->Connected()) db_->ExecSQL(QStringLiteral("drop table ##QUENMAIL"));
            break;
        case Kind::None:
            break;
    }
}

}  // namespace quenmail
