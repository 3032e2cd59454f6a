#include "framework/login/loginlock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "framework/sql/sqldialect.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

namespace {

// How many names Take tries before it gives up.
constexpr int kTakeAttempts = 100;

// Every TLoginLock of the program, so that a test can see the program's own
// locks. Function statics: a lock may be taken before main().
std::vector<TLoginLock*>& Registry() {
    static std::vector<TLoginLock*> locks;
    return locks;
}

TLoginLock::NameSource& Names() {
    static TLoginLock::NameSource source;
    return source;
}

int NextName() {
    const int n =
        Names() ? Names()() : int(QRandomGenerator::global()->bounded(TLoginLock::kNameLimit));
    return std::clamp(n, 0, TLoginLock::kNameLimit - 1);
}

bool AllDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

bool IsPostgres(const THdbc& db) {
    return db.DriverName().contains(QLatin1String("psql"), Qt::CaseInsensitive);
}

// The folder that holds the database: the SQLite driver names the database
// file, other desktop drivers the folder itself.
QString DatabaseDirectory(THdbc& db) {
    const QString name = db.DatabaseName();
    return db.IsSqlite() ? QFileInfo(name).absolutePath() : name;
}

QString LockFilePath(THdbc& db, const QString& name) {
    return QDir(DatabaseDirectory(db)).filePath(name + QStringLiteral(".LCK"));
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Open-file-description locks: owned by the open file, not by the process, so
// a second open of the same file in this program conflicts with them and
// closing it never drops them. Non-blocking.
bool LockFile(int fd, short type) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;  // the whole file
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// The path still names the file that is open as fd.
bool PathNamesFile(const QByteArray& path, int fd) {
    struct stat open {};
    struct stat named {};
    if (fstat(fd, &open) != 0 || lstat(path.constData(), &named) != 0) return false;
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

int OpenLockFile(const QByteArray& path, int flags) {
    return ::open(path.constData(), flags | O_CLOEXEC | O_NOFOLLOW, 0666);
}

// Whether nobody holds the lock file. A file is removed only by the one who
// holds its lock, and only while the path still names it; so a file that a
// program has just created and locked is never removed by a test.
bool LockFileIsFree(const QString& lockPath) {
    const QByteArray path = Native(lockPath);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = OpenLockFile(path, O_RDWR);
        if (fd < 0) {
            if (errno == ENOENT) return true;
            if (errno != EACCES && errno != EPERM) return false;
            // Another user's file that we may only read: a read lock tells
            // whether it is held, but we may not remove it.
            const int rd = OpenLockFile(path, O_RDONLY);
            if (rd < 0) return errno == ENOENT;
            const bool free = LockFile(rd, F_RDLCK);
            ::close(rd);
            return free;
        }
        if (!LockFile(fd, F_WRLCK)) {
            ::close(fd);
            return false;
        }
        // Nobody holds it: a program ended without releasing it.
        const bool same = PathNamesFile(path, fd);
        if (same) ::unlink(path.constData());
        ::close(fd);
        if (same) return true;
        // Removed and perhaps made again meanwhile: test what the path names now.
    }
    return false;
}

// One statement returning one integer.
int SelectInt(THdbc& db, const QString& sql) {
    THstmt s(db);
    s.SetSQL(sql);
    s.Execute();
    if (!s.Fetch()) throw EOdbcError(QStringLiteral("No result from: %1").arg(sql));
    return s.Column(0).toInt();
}

// The advisory-lock statements of a PostgreSQL connection.
const TSqlDialect& Server() { return TSqlDialect::ForKind(QStringLiteral("C2")); }

bool TryAdvisoryLock(THdbc& db, int classKey, qint64 number) {
    return SelectInt(db, Server().TryAdvisoryLock(classKey, number)) == 1;
}

// Whether any session of this database holds the login lock's advisory
// lock. Looking takes no lock, so a test never has one to give back (and
// never keeps one when giving it back fails), and two programs testing the
// same lock at once do not see each other's test as its holder.
bool AdvisoryLockHeld(THdbc& db, qint64 number) {
    return SelectInt(db, Server().AdvisoryLockHolders(TLoginLock::kAdvisoryClass, number)) > 0;
}

void AdvisoryUnlock(THdbc& db, int classKey, qint64 number) {
    SelectInt(db, Server().AdvisoryUnlock(classKey, number));
}

// Describes the failing file call (errno).
std::runtime_error LockFileError(const QString& what, const QString& path) {
    return std::runtime_error(QStringLiteral("%1 %2: %3")
                                  .arg(what, path, QString::fromLocal8Bit(std::strerror(errno)))
                                  .toStdString());
}

bool HeldByThisProgram(const QString& spec, THdbc& db) {
    for (const TLoginLock* l : Registry())
        if (l->Holds(spec, db)) return true;
    return false;
}

}  // namespace

TLockObject LockObjectOf(const QString& lockSpec, bool postgres) {
    const QString spec = lockSpec.trimmed();
    if (spec.isEmpty()) return TLockObject::None;
    const QChar letter = spec.at(0);
    if (postgres && letter.isDigit()) {
        // The bare name of a server lock: an advisory lock on the number,
        // which must fit the lock's 32-bit key.
        bool ok = false;
        const qint64 n = spec.toLongLong(&ok);
        return AllDigits(spec) && ok && n <= 0x7fffffff ? TLockObject::Advisory : TLockObject::Held;
    }
    if (spec.size() == 1) return TLockObject::None;
    // Names are digits only: anything else is never made into a path or
    // a statement.
    const QString name = spec.mid(1);
    if (letter == QLatin1Char('F')) return AllDigits(name) ? TLockObject::File : TLockObject::Held;
    if (letter == QLatin1Char('C'))
        return AllDigits(name) ? TLockObject::TempTable : TLockObject::Held;
    return TLockObject::Held;
}

bool LoginLockIsFree(const QString& lockSpec, bool closeOwnFirst, THdbc& db) {
    const QString spec = lockSpec.trimmed();
    const TLockObject object = LockObjectOf(spec, IsPostgres(db));
    switch (object) {
        case TLockObject::None:
            return true;
        case TLockObject::Held:
            return false;
        case TLockObject::File: {
            // Reading the directory may fail: that passes to the caller.
            const QString path = LockFilePath(db, spec.mid(1));
            if (closeOwnFirst && TLoginLock::Own().Holds(spec, db))
                TLoginLock::Own().ReleaseLock(db);
            // The program's own lock file conflicts with the test like any other.
            return LockFileIsFree(path);
        }
        case TLockObject::Advisory: {
            if (closeOwnFirst && TLoginLock::Own().Holds(spec, db))
                TLoginLock::Own().ReleaseLock(db);
            // A session may take its own advisory lock again: ours are known.
            if (HeldByThisProgram(spec, db)) return false;
            try {
                return !AdvisoryLockHeld(db, spec.toLongLong());
            } catch (const std::exception&) {
                return false;
            }
        }
        case TLockObject::TempTable: {
            if (closeOwnFirst && TLoginLock::Own().Holds(spec, db))
                TLoginLock::Own().ReleaseLock(db);
            try {
                db.ExecSQL(QStringLiteral("select * from ##") + spec.mid(1));
                return false;  // the table exists: its connection is open
            } catch (const std::exception&) {
                return true;
            }
        }
    }
    return false;
}

void StoreLockSpec(THdbc& db, const QString& userCode, const QString& spec) {
    THstmt s(db);
    s.SetSQL(QStringLiteral("UPDATE qxusers SET lckfile = :spec WHERE code = :code"));
    s.ParamByName(QStringLiteral("spec")) = spec;
    s.ParamByName(QStringLiteral("code")) = userCode;
    s.Execute();
}

// --- TLoginLock ---

TLoginLock::TLoginLock() { Registry().push_back(this); }

TLoginLock::~TLoginLock() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    if (object_ == Object::File) {
        if (!named_ && PathNamesFile(Native(path_), fd_)) ::unlink(Native(path_).constData());
        ::close(fd_);
    }
}

TLoginLock& TLoginLock::Own() {
    static TLoginLock own;
    return own;
}

QString TLoginLock::Take(THdbc& db, const QString& databaseKind) {
    return Own().TakeLock(db, databaseKind);
}
void TLoginLock::Release(THdbc& db) { Own().ReleaseLock(db); }
bool TLoginLock::Held() { return Own().IsHeld(); }
QString TLoginLock::OwnSpec() { return Own().Spec(); }
void TLoginLock::SetNameSource(NameSource source) { Names() = std::move(source); }

void TLoginLock::Forget() {
    object_ = Object::Nothing;
    spec_.clear();
    path_.clear();
    fd_ = -1;
    number_ = -1;
    owner_ = nullptr;
    named_ = false;
    name_.clear();
}

bool TLoginLock::Holds(const QString& lockSpec, THdbc& db) const {
    if (named_) return false;
    const QString spec = lockSpec.trimmed();
    switch (object_) {
        case Object::File:
            return LockObjectOf(spec, IsPostgres(db)) == TLockObject::File &&
                   LockFilePath(db, spec.mid(1)) == path_;
        case Object::Advisory:
            return LockObjectOf(spec, IsPostgres(db)) == TLockObject::Advisory &&
                   spec.toLongLong() == number_;
        case Object::TempTable:
            return LockObjectOf(spec, IsPostgres(db)) == TLockObject::TempTable &&
                   spec.mid(1).toLongLong() == number_;
        case Object::Nothing:
        case Object::NameOnly:
            return false;
    }
    return false;
}

QString TLoginLock::TakeLock(THdbc& db, const QString& databaseKind) {
    if (IsHeld()) ReleaseLock(db);
    const QString kind = databaseKind.trimmed().toUpper();

    if (kind == QLatin1String("F")) {
        const QString dir = DatabaseDirectory(db);
        for (int attempt = 0; attempt < kTakeAttempts; ++attempt) {
            const QString name = QString::number(NextName());
            const QString path = QDir(dir).filePath(name + QStringLiteral(".LCK"));
            const QByteArray native = Native(path);
            bool created = true;
            int fd = OpenLockFile(native, O_RDWR | O_CREAT | O_EXCL);
            if (fd < 0 && errno == EEXIST) {
                created = false;
                fd = OpenLockFile(native, O_RDWR);
                // Another user's file, or gone again: take another name.
                if (fd < 0 &&
                    (errno == EACCES || errno == EPERM || errno == ENOENT || errno == ELOOP))
                    continue;
            }
            if (fd < 0)
                throw LockFileError(QStringLiteral("Cannot create the login lock file"), path);
            if (!LockFile(fd, F_WRLCK)) {
                const int error = errno;
                if (error != EAGAIN && error != EACCES) {
                    if (created) ::unlink(native.constData());
                    ::close(fd);
                    errno = error;
                    throw LockFileError(QStringLiteral("Cannot lock the login lock file"), path);
                }
                ::close(fd);  // held by someone: take another name
                continue;
            }
            // Removed by a test between our open and lock: take another name.
            if (!PathNamesFile(native, fd)) {
                ::close(fd);
                continue;
            }
            object_ = Object::File;
            fd_ = fd;
            path_ = path;
            spec_ = QStringLiteral("F") + name;
            return spec_;
        }
    } else if (kind == QLatin1String("C2") && IsPostgres(db)) {
        for (int attempt = 0; attempt < kTakeAttempts; ++attempt) {
            const int n = NextName();
            const QString name = QString::number(n);
            // The session would take its own lock a second time.
            if (HeldByThisProgram(name, db)) continue;
            if (!TryAdvisoryLock(db, kAdvisoryClass, n)) continue;
            object_ = Object::Advisory;
            number_ = n;
            owner_ = &db;
            spec_ = name;
            return spec_;
        }
    } else if (kind == QLatin1String("C1")) {
        for (int attempt = 0; attempt < kTakeAttempts; ++attempt) {
            const int n = NextName();
            try {
                db.ExecSQL(QStringLiteral("create table ##%1 (d char)").arg(n));
            } catch (const EOdbcError& e) {
                // The table exists: another program's lock of that name.
                if (e.SqlState() == QLatin1String("42S01") && attempt + 1 < kTakeAttempts) continue;
                throw;
            }
            object_ = Object::TempTable;
            number_ = n;
            owner_ = &db;
            spec_ = QStringLiteral("C") + QString::number(n);
            return spec_;
        }
    } else {
        // Other kinds keep only the name; there is no lock object.
        object_ = Object::NameOnly;
        spec_ = QString::number(NextName());
        return spec_;
    }
    throw std::runtime_error("No free login lock name was found");
}

void TLoginLock::ReleaseLock(THdbc& db) {
    switch (object_) {
        case Object::File: {
            const QByteArray path = Native(path_);
            // We hold its lock, so nobody else removes it or makes another.
            // A fixed name's file stays for the next taker.
            if (!named_ && PathNamesFile(path, fd_)) ::unlink(path.constData());
            ::close(fd_);
            break;
        }
        case Object::Advisory:
            // The lock belongs to the session that took it; through another
            // connection it can only be left to end with its own.
            if (owner_ == &db && db.Connected()) {
                try {
                    AdvisoryUnlock(db, named_ ? kNamedAdvisoryClass : kAdvisoryClass, number_);
                } catch (const std::exception&) {
                    // Ends with the connection.
                }
            }
            break;
        case Object::TempTable:
            if (db.Connected()) {
                try {
                    db.ExecSQL(QStringLiteral("drop table ##%1")
                                   .arg(named_ ? name_ : QString::number(number_)));
                } catch (const std::exception&) {
                    // Ends with the connection that made it.
                }
            }
            break;
        case Object::Nothing:
        case Object::NameOnly:
            break;
    }
    Forget();
}

// --- fixed names ---

qint64 TLoginLock::NamedAdvisoryKey(const QString& name) {
    // FNV-1a over the upper-case name, folded into a positive 31-bit key.
    quint32 hash = 2166136261u;
    for (const char c : name.trimmed().toUpper().toLatin1()) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return qint64(hash & 0x7fffffffu);
}

bool TLoginLock::TakeNamed(THdbc& db, const QString& lockName) {
    const QString name = lockName.trimmed().toUpper();
    bool plain = !name.isEmpty();
    for (QChar c : name)
        plain =
            plain && ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                      (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_'));
    if (!plain) throw std::invalid_argument("A lock name is letters, digits and \"_\"");
    if (IsHeld()) ReleaseLock(db);

    if (db.IsSqlite()) {
        const QString path = QDir(DatabaseDirectory(db)).filePath(name + QStringLiteral(".LCK"));
        const QByteArray native = Native(path);
        const int fd = OpenLockFile(native, O_RDWR | O_CREAT);
        if (fd < 0) throw LockFileError(QStringLiteral("Cannot open"), path);
        if (!LockFile(fd, F_WRLCK)) {
            ::close(fd);
            return false;
        }
        object_ = Object::File;
        fd_ = fd;
        path_ = path;
    } else if (IsPostgres(db)) {
        const qint64 key = NamedAdvisoryKey(name);
        // A session would take its own advisory lock a second time.
        for (const TLoginLock* l : Registry())
            if (l->named_ && l->owner_ == &db && l->number_ == key) return false;
        if (!TryAdvisoryLock(db, kNamedAdvisoryClass, key)) return false;
        object_ = Object::Advisory;
        number_ = key;
        owner_ = &db;
    } else {
        try {
            db.ExecSQL(QStringLiteral("create table ##%1 (d char)").arg(name));
        } catch (const EOdbcError&) {
            return false;
        }
        object_ = Object::TempTable;
        owner_ = &db;
    }
    named_ = true;
    name_ = name;
    return true;
}
