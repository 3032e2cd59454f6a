// Login locks: how a program shows that a user is logged in, and how other
// programs find out.
//
// qxusers.LCKFILE holds the lock of a logged-in user:
//   "F" + name   desktop database: the file <name>.LCK in the database's
//                directory, held with an advisory lock for the program's life;
//   bare name    PostgreSQL server: a session advisory lock on the number,
//                which ends with its connection (other server kinds: no lock
//                object);
//   "C" + name   SQL-Server-style server: the global temporary table ##name,
//                which lives as long as the connection that made it.
// A name is always decimal digits.
//
//   // start-up
//   const QString spec = TLoginLock::Take(db, MainScreen->DatabaseKind);
//   StoreLockSpec(db, userCode, spec);
//   // login window, users window
//   if (!LoginLockIsFree(row.lckfile, false, db)) refuse();
//   // close
//   TLoginLock::Release(db);
//   StoreLockSpec(db, userCode, QString());
//
// A lock of a fixed name marks a program of which only one may work on a
// data area (the agents): on a desktop database the file <name>.LCK in the
// database's directory, held with an advisory lock; on PostgreSQL a session
// advisory lock keyed by the name; on other servers the global temporary
// table ##name.
//
//   TLoginLock agent;
//   if (!agent.TakeNamed(db, "QUENMAIL")) refuse();  // another one runs
#pragma once

#include <QString>
#include <functional>

class THdbc;

// True when nobody holds the lock `lockSpec` (blanks around it are ignored).
// An empty entry, or a letter alone, is free. The program's own lock
// counts as held; with closeOwnFirst, the own lock is released first when it
// is the lock the entry names (the program is logging its user out).
// A free lock file that is left over from a program that ended without
// releasing it is removed; a file that someone holds is never touched.
// The test itself never raises (when it cannot tell, the lock counts as
// held); only a failure to ask the connection for its database passes out.
bool LoginLockIsFree(const QString& lockSpec, bool closeOwnFirst, THdbc& db);

// Writes a user's lock entry (empty: the user is logged out).
void StoreLockSpec(THdbc& db, const QString& userCode, const QString& spec);

// What a lock entry stands for on a connection.
enum class TLockObject {
    None,       // nothing to test: free
    File,       // "F" + digits: a lock file
    Advisory,   // digits on a PostgreSQL connection: a session advisory lock
    TempTable,  // "C" + digits: a global temporary table
    Held,       // anything else: counts as held
};
// `postgres`: the connection goes through the PostgreSQL driver.
TLockObject LockObjectOf(const QString& lockSpec, bool postgres);

// One login lock held by this program. The program's own lock, the one its
// user is logged in with, is reached through the static functions; further
// instances are for programs that hold more than one.
class TLoginLock {
public:
    // First key of the two-key advisory locks that stand for login locks, so
    // that they never meet advisory locks taken for anything else.
    static constexpr int kAdvisoryClass = 0x51584C4B;
    // First key of the advisory locks of fixed names.
    static constexpr int kNamedAdvisoryClass = 0x51584D41;
    // Names are whole numbers from 0 to kNameLimit - 1.
    static constexpr int kNameLimit = 9999999;

    // The program's own lock. Take returns the LCKFILE value to store: "F" +
    // name for kind "F", "C" + name for "C1", the bare name for the others.
    // Raises when no lock can be made (a database error, or a directory where
    // the lock file cannot be created).
    static QString Take(THdbc& db, const QString& databaseKind);
    // Gives the own lock up: the lock file is closed and removed, the advisory
    // lock unlocked (on the connection it was taken on), the temporary table
    // dropped. Nothing happens when no lock is held.
    static void Release(THdbc& db);
    // A lock was taken and not yet released (also for kinds without a lock
    // object, whose entry is only the name).
    static bool Held();
    static QString OwnSpec();  // empty when not held
    static TLoginLock& Own();

    // Where names come from; random by default. Tests pin the names to
    // choose; an empty function returns to random names.
    using NameSource = std::function<int()>;
    static void SetNameSource(NameSource source);

    TLoginLock();
    ~TLoginLock();  // a held lock file is released; other kinds end with their connection
    TLoginLock(const TLoginLock&) = delete;
    TLoginLock& operator=(const TLoginLock&) = delete;

    // As Take and Release, for this instance. A name that is held already,
    // by this program or another, is passed over for another one. Taking
    // again gives up the lock held so far.
    QString TakeLock(THdbc& db, const QString& databaseKind);
    void ReleaseLock(THdbc& db);
    bool IsHeld() const { return object_ != Object::Nothing; }

    // Takes the lock of a fixed name (letters, digits and "_"; anything else
    // raises). True when this instance now holds it, false when another
    // program, or another instance of this one, holds it. The kind of lock
    // follows the connection: a desktop database, PostgreSQL, else a server
    // with global temporary tables. The lock file is left in place when the
    // lock is given up. Errors of the database or the file system pass out.
    bool TakeNamed(THdbc& db, const QString& name);
    // The second advisory key of a fixed name (stable across programs).
    static qint64 NamedAdvisoryKey(const QString& name);
    QString Spec() const { return spec_; }

    // Whether this instance holds the lock an entry names on `db`.
    bool Holds(const QString& lockSpec, THdbc& db) const;

private:
    enum class Object { Nothing, File, Advisory, TempTable, NameOnly };
    void Forget();

    Object object_ = Object::Nothing;
    QString spec_;
    QString path_;            // File: the lock file
    int fd_ = -1;             // File: the open file holding the advisory lock
    qint64 number_ = -1;      // Advisory, TempTable: the name as a number
    bool named_ = false;      // a fixed name: Holds never matches, the file stays
    QString name_;            // a fixed name, for TempTable
    THdbc* owner_ = nullptr;  // Advisory, TempTable: the connection it lives on
};
